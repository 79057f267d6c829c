#pragma once
// The image parameter button: a film-strip frame per position of its parameter, one strip per visual
// state; each click moves the parameter one position on. GUI thread only.
#include "datamodel/controls/CParamControl.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CButtonUserControl.h"
#include "widgets/CParamKnobGraphics.h"
#include "widgets/CPushableWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIImageParamButton : public GUI::CLightWidget {
 public:
  // The parameter must outlive the button or be replaced through the control first.
  explicit CGUIImageParamButton(Objects::ICaptureParam& param);
  ~CGUIImageParamButton() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mUserControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mUserControl; }

  void SetLoop(bool loop) { mUserControl.SetLoop(loop); }
  bool GetLoop() const { return mUserControl.GetLoop(); }
  bool IsLoop() const { return mUserControl.GetLoop(); }

  Controls::CParamControl& GetParamControl() { return mParamControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CParamKnobGraphics& GetKnobGraphics() { return mGraphics; }
  CButtonUserControl& GetUserControl() { return mUserControl; }

 private:
  Controls::CParamControl mParamControl;
  CPushableWidgetState mState;
  CParamKnobGraphics mGraphics;
  CButtonUserControl mUserControl;
};

}  // namespace Orvel::DataModel::GUIWidgets

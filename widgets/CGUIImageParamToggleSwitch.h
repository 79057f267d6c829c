#pragma once
// The image toggle switch: a momentary switch on a two-position parameter, at its maximum while held and
// at its minimum otherwise, showing one image per visual state. GUI thread only.
#include "datamodel/controls/CParamControl.h"
#include "graphics/drawers/CPushableImageWidgetGraphics.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CPushableWidgetState.h"
#include "widgets/CToggleSwitchUserControl.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIImageParamToggleSwitch : public GUI::CLightWidget {
 public:
  // The parameter must outlive the switch or be replaced through the control first.
  explicit CGUIImageParamToggleSwitch(Objects::ICaptureParam& param);
  ~CGUIImageParamToggleSwitch() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mUserControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mUserControl; }

  Controls::CParamControl& GetParamControl() { return mParamControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CPushableImageWidgetGraphics& GetSwitchGraphics() { return mGraphics; }
  CToggleSwitchUserControl& GetUserControl() { return mUserControl; }

 private:
  Controls::CParamControl mParamControl;
  CPushableWidgetState mState;
  CPushableImageWidgetGraphics mGraphics;
  CToggleSwitchUserControl mUserControl;
};

}  // namespace Orvel::DataModel::GUIWidgets

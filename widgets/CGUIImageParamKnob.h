#pragma once
// The image knob: a light widget on one writable parameter that shows a film-strip frame chosen by the
// parameter's position and the strip of its visual state, and changes the parameter by dragging, the
// wheel, clicks and keys. GUI thread only.
#include "datamodel/controls/CParamControl.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CParamKnobGraphics.h"
#include "widgets/CParamKnobKeyboardControl.h"
#include "widgets/CParamKnobMouseControl.h"
#include "widgets/CPushableWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIImageParamKnob : public GUI::CLightWidget {
 public:
  // The parameter must outlive the knob or be replaced through the control first.
  explicit CGUIImageParamKnob(Objects::ICaptureParam& param);
  ~CGUIImageParamKnob() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mKeyboardControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mMouseControl; }

  // The drag distance over the whole range, and the key step divisor of controls without positions.
  void SetPixelRange(int pixels);
  void SetHorizontal(bool horizontal) { mMouseControl.SetHorizontal(horizontal); }

  Controls::CParamControl& GetParamControl() { return mParamControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CParamKnobGraphics& GetKnobGraphics() { return mGraphics; }
  CParamKnobMouseControl& GetMouseControl() { return mMouseControl; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return mKeyboardControl; }

 private:
  Controls::CParamControl mParamControl;
  CPushableWidgetState mState;
  CParamKnobGraphics mGraphics;
  CParamKnobMouseControl mMouseControl;
  CParamKnobKeyboardControl mKeyboardControl;
};

}  // namespace Orvel::DataModel::GUIWidgets

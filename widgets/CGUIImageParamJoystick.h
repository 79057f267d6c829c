#pragma once
// The joystick: the scratch pad's input over a visible handle drawn at the x and y positions; its drag
// ranges follow its size and margins, so the handle stays under the pointer. GUI thread only.
#include "core/commands/TCommand.h"
#include "datamodel/controls/CParamControl.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CImageJoystickGraphics.h"
#include "widgets/CPushableWidgetState.h"
#include "widgets/CScratchPadControls.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIImageParamJoystick : public GUI::CLightWidget {
 public:
  // The parameters must outlive the joystick or be replaced through the controls first.
  CGUIImageParamJoystick(Objects::ICaptureParam& x, Objects::ICaptureParam& y, Objects::ICaptureParam& z);
  ~CGUIImageParamJoystick() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mMouseControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mKeyboardControl; }

  // Off when no z parameter is bound: no fine-edit dialog then.
  void SetZEnabled(bool enabled);
  // The drag ranges: the size less both margins, on each axis.
  void UpdatePixelRanges();

  Controls::CParamControl& GetXControl() { return mXControl; }
  Controls::CParamControl& GetYControl() { return mYControl; }
  Controls::CParamControl& GetZControl() { return mZControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CImageJoystickGraphics& GetJoystickGraphics() { return mGraphics; }
  CScratchPadMouseControl& GetMouseControl() { return mMouseControl; }
  CScratchPadKeyboardControl& GetKeyboardControl() { return mKeyboardControl; }

 private:
  Controls::CParamControl mXControl;
  Controls::CParamControl mYControl;
  Controls::CParamControl mZControl;
  CPushableWidgetState mState;
  CImageJoystickGraphics mGraphics;
  CScratchPadMouseControl mMouseControl;
  CScratchPadKeyboardControl mKeyboardControl;
  Core::TCommand<CGUIImageParamJoystick> mPixelRangeCommand{this, &CGUIImageParamJoystick::UpdatePixelRanges};
};

}  // namespace Orvel::DataModel::GUIWidgets

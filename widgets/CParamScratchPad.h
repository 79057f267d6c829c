#pragma once
// The scratch pad: an invisible area that works as a two-dimensional knob over x and y, with z on the
// wheel and the '+'/'-' keys. GUI thread only.
#include "datamodel/controls/CParamControl.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CScratchPadControls.h"

namespace Orvel::DataModel::GUIWidgets {

class CParamScratchPad : public GUI::CLightWidget {
 public:
  // The parameters must outlive the pad or be replaced through the controls first.
  CParamScratchPad(Objects::ICaptureParam& x, Objects::ICaptureParam& y, Objects::ICaptureParam& z);
  ~CParamScratchPad() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mMouseControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mKeyboardControl; }

  // The drag distance over an axis' whole range, on the mouse and the keys; 0 turns the axis off.
  void SetXPixelRange(int pixels);
  void SetYPixelRange(int pixels);
  void SetZPixelRange(int pixels);
  int GetXPixelRange() const;
  int GetYPixelRange() const;
  int GetZPixelRange() const;
  // Off when no z parameter is bound: no fine-edit dialog then.
  void SetZEnabled(bool enabled);

  Controls::CParamControl& GetXControl() { return mXControl; }
  Controls::CParamControl& GetYControl() { return mYControl; }
  Controls::CParamControl& GetZControl() { return mZControl; }
  CScratchPadMouseControl& GetMouseControl() { return mMouseControl; }
  CScratchPadKeyboardControl& GetKeyboardControl() { return mKeyboardControl; }

 private:
  Controls::CParamControl mXControl;
  Controls::CParamControl mYControl;
  Controls::CParamControl mZControl;
  Graphics::C2DEmptyGraphics mGraphics;
  CScratchPadMouseControl mMouseControl;
  CScratchPadKeyboardControl mKeyboardControl;
};

// The integer a pixel range is published as: rounded half up, held inside the int range.
int PixelRangeToInt(double pixels);

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
// The parameter text control: a light widget showing a writable parameter's value as text, edited like the knob
// (drag, wheel, keys, resets, fine-edit dialog), its text colour following the widget's visual state. GUI thread
// only.
#include "datamodel/controls/CParamControl.h"
#include "datamodel/controls/CParamTextViewer.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CParamKnobKeyboardControl.h"
#include "widgets/CParamKnobMouseControl.h"
#include "widgets/CPushableWidgetState.h"
#include "widgets/CTextControlGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIParamTextControl : public GUI::CLightWidget {
 public:
  // The parameter must outlive the control or be replaced through the control and the viewer first. Skins make
  // it transparent; dialogs paint the system's text background.
  CGUIParamTextControl(Objects::ICaptureParam& param, bool transparent);
  ~CGUIParamTextControl() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mKeyboardControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mMouseControl; }

  // The drag distance over the whole range and the key step divisor (60 unless set).
  void SetPixelRange(int pixels);
  // Drags along x instead of y.
  void SetHorizontal(bool horizontal) { mMouseControl.SetHorizontal(horizontal); }

  Controls::CParamControl& GetParamControl() { return mParamControl; }
  Controls::CParamTextViewer& GetTextViewer() { return mTextViewer; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CTextControlGraphics& GetTextGraphics() { return mGraphics; }
  Graphics::CTextDrawer& GetTextDrawer() { return mGraphics.GetTextDrawer(); }
  CParamKnobMouseControl& GetMouseControl() { return mMouseControl; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return mKeyboardControl; }

 private:
  Controls::CParamControl mParamControl;
  Controls::CParamTextViewer mTextViewer;
  CPushableWidgetState mState;
  CTextControlGraphics mGraphics;
  CParamKnobMouseControl mMouseControl;
  CParamKnobKeyboardControl mKeyboardControl;
};

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
// The parameter button's behaviour: each completed click (or Return, an arrow or a page key) moves the
// parameter to its next position, back to the first after the last while looping. The press opens the
// edit gesture and the release over the widget ends it; leaving while held ends it unmoved. A click with
// the reset modifier, a right click or 'd' sends the parameter to its default. GUI thread only.
#include "datamodel/controls/IParamViewer.h"
#include "gui/light/ILightWidget.h"
#include "gui/targets/CInputTargets.h"
#include "widgets/CPushableWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  // None of the pointers is owned; the next targets may be null, the others must outlive the control.
  CButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard, GUI::ILightWidget* widget,
                     Controls::IParamControl* control, CPushableWidgetState* state);
  CButtonUserControl(const CButtonUserControl&) = delete;
  CButtonUserControl& operator=(const CButtonUserControl&) = delete;
  ~CButtonUserControl() override = default;

  void SetLoop(bool loop) { mLoop = loop; }
  bool GetLoop() const { return mLoop; }
  bool IsLoop() const { return mLoop; }
  // A modifier index of KeyCodes.h: Alt (the default) or Control.
  void SetResetModifierKey(int code) { mResetModifierKey = code; }
  void SetResetModifier(int code) { mResetModifierKey = code; }
  int GetResetModifierKey() const { return mResetModifierKey; }

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseEnter(const GUI::IMouseEvent& event) override;
  void OnMouseLeave(const GUI::IEvent& event) override;

  bool AcceptsKey(const GUI::IKeyEvent& event) override;
  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  void OnLostFocus(const GUI::IEvent& event) override;

  // Pushing opens the gesture; letting go moves one position on when advance is set, then ends it.
  void SetPushed(bool pushed, bool advance);

 private:
  void Press(const GUI::IMouseEvent& event);
  void Release(const GUI::IMouseEvent& event);
  void Advance();
  static bool IsStepKey(const GUI::IKeyEvent& event);

  GUI::ILightWidget* mWidget;
  bool mPushedWhenLeft = false;
  Controls::IParamControl* mControl;
  CPushableWidgetState* mState;
  bool mLoop = true;
  int mResetModifierKey = 0;
};

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
// The mouse and keyboard behaviour of an action button: pushed while the left button or Return is held
// over it, the action run once on the release over it (or at the press, when it executes on mouse
// down). Leaving while held lets go without running; entering again pushes again. GUI thread only.
#include <memory>

#include "datamodel/controls/CActionControl.h"
#include "gui/light/ILightWidget.h"
#include "gui/targets/CInputTargets.h"
#include "widgets/CPushableWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  // None of the pointers is owned; all must outlive the control. The next targets may be null.
  CActionButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard, GUI::ILightWidget* widget,
                           Controls::CActionControl* actionControl, CPushableWidgetState* state);
  CActionButtonUserControl(const CActionButtonUserControl&) = delete;
  CActionButtonUserControl& operator=(const CActionButtonUserControl&) = delete;
  ~CActionButtonUserControl() override = default;

  void SetExecuteOnMouseDown(bool on) { mExecuteOnMouseDown = on; }
  bool IsExecuteOnMouseDown() const { return mExecuteOnMouseDown; }

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnMouseEnter(const GUI::IMouseEvent& event) override;
  void OnMouseLeave(const GUI::IEvent& event) override;

  bool AcceptsKey(const GUI::IKeyEvent& event) override;
  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;

 private:
  // Each answers false when the action it ran destroyed this control (and its widget): the caller
  // then returns without touching anything of its own.
  bool SetPushed(bool pushed, bool execute);
  bool RunAction();
  bool Press();
  bool Release();

  GUI::ILightWidget* mWidget;
  bool mPushedWhenLeft = false;
  bool mExecuteOnMouseDown = false;
  Controls::CActionControl* mActionControl;
  CPushableWidgetState* mState;
  std::shared_ptr<int> mLife = std::make_shared<int>(0);
};

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
// The drop-down list's resets in front of its action button's behaviour: a right click, and 'd' or 'D',
// send the parameter to its default; everything else passes on to the button. GUI thread only.
#include "datamodel/controls/IParamViewer.h"
#include "gui/targets/CInputTargets.h"

namespace Orvel::DataModel::GUIWidgets {

class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  // None of the pointers is owned; the control must outlive this one.
  CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                                Controls::IParamControl* control);
  CSkinParamDropDownUserControl(const CSkinParamDropDownUserControl&) = delete;
  CSkinParamDropDownUserControl& operator=(const CSkinParamDropDownUserControl&) = delete;
  ~CSkinParamDropDownUserControl() override = default;

  void OnRightClick(const GUI::IMouseEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;
  void OnKeyDown(const GUI::IKeyEvent& event) override;

 private:
  static bool IsResetKey(const GUI::IKeyEvent& event);

  Controls::IParamControl* mControl;
};

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
// The image drop-down list: an image action button whose action pops up a menu of its parameter's
// positions; a right click or 'd' resets the parameter. GUI thread only.
#include "core/ownership/TRefHolder.h"
#include "widgets/CDropDownListButtonAction.h"
#include "widgets/CGUIImageActionButton.h"
#include "widgets/CSkinParamDropDownUserControl.h"

namespace Orvel::DataModel::GUIWidgets {

// The action comes first: it exists before the button is built on it and goes after the button.
class CGUIImageParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>, public CGUIImageActionButton {
 public:
  // The parameter must outlive the list or be replaced through the action's control first.
  explicit CGUIImageParamDropDownList(Objects::ICaptureParam& param);
  ~CGUIImageParamDropDownList() override;

  GUI::IMouseTarget* GetMouseTarget() override { return &mDropDownControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mDropDownControl; }

  CDropDownListButtonAction& GetDropDownAction() { return mHeld; }
  Controls::CParamControl& GetParamControl() { return mHeld.GetParamControl(); }

 private:
  CSkinParamDropDownUserControl mDropDownControl;
};

}  // namespace Orvel::DataModel::GUIWidgets

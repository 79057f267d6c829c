/*
 * Links the held action to its button while the button exists.
 */
#include "widgets/CGUIImageParamDropDownList.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageParamDropDownList::CGUIImageParamDropDownList(Objects::ICaptureParam& param)
    : TRefHolder(nullptr, param),
      CGUIImageActionButton(&mHeld),
      mDropDownControl(&GetUserControl(), &GetUserControl(), &mHeld.GetParamControl()) {
  mHeld.SetWidget(this);
}

CGUIImageParamDropDownList::~CGUIImageParamDropDownList() {
  // The action outlives this widget, and with a null widget it opens no menu.
  mHeld.SetWidget(nullptr);
}

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
// A native text field in which a writable parameter's value is typed. The field's text is the
// parameter's formatted value; what the user typed goes to the parameter when editing ends (Return,
// Tab, the focus leaving), is read through the parameter's own conversion or its type, kept inside
// its range, and the field then shows the value's text again: a text that gives no finite number
// leaves the parameter as it was. GUI thread only.
#include "core/ownership/TRefHolder.h"
#include "datamodel/controls/CParamTextControl.h"
#include "gui/text/CTextEditBoxBase.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl, 0>,
                                public GUI::Widgets::CTextEditBoxBase {
 public:
  // The parameter is not owned. Change-on-type starts off.
  explicit CGUISysParamTextEditBox(Objects::ICaptureParam& param);
  ~CGUISysParamTextEditBox() override;

  // The text control: connect it to another parameter, or adjust its converter.
  Controls::CParamTextControl& GetControl() { return GetHeld(); }
};

}  // namespace Orvel::DataModel::GUIWidgets

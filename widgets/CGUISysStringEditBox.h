#pragma once
// A native text field bound to a writable string: every change of the field is written at once
// (change-on-type starts on), the whole text again when editing ends, and every change of the string
// shows in the field. Any text is a valid string. GUI thread only.
#include "core/ownership/TRefHolder.h"
#include "datamodel/controls/CStringViewer.h"
#include "gui/text/CTextEditBoxBase.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl, 0>,
                             public GUI::Widgets::CTextEditBoxBase {
 public:
  // The string is not owned.
  explicit CGUISysStringEditBox(Objects::ICaptureString& string);
  ~CGUISysStringEditBox() override;

  Controls::CStringControl& GetControl() { return GetHeld(); }
};

}  // namespace Orvel::DataModel::GUIWidgets

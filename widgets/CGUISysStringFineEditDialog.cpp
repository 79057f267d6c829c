/*
 * Opens one edit gesture on the string in OnOpen and ends it in OnClose, or in Refuse when set-up
 * fails. In between the field writes the string as the user types, so closing has nothing left to
 * commit. Escape writes back mOpeningText, the copy taken at opening.
 */
#include "widgets/CGUISysStringFineEditDialog.h"

#include "platform/windowing/events/KeyCodes.h"
#include "widgets/FineEditDialogSupport.h"

namespace Orvel::DataModel::GUIWidgets {

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Objects::ICaptureString& string)
    : CFineEditDialogBase(mEditBox), mEditBox(string), mString(&string) {
  SetContent(&mContent, false);
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog() {
  // The window has to close in this destructor: once a base destructor runs, mEditBox is gone and
  // virtual calls no longer reach this class's OnClose.
  CloseForDestruction();
}

bool CGUISysStringFineEditDialog::OnOpen(const GUI::IWindowCreateEvent& event) {
  // The gesture begins before the first step that can fail, because each failure below leaves
  // through Refuse, which ends it.
  mString->BeginCapture();
  const char* text = mString->GetValue();
  mOpeningText = text != nullptr ? text : "";
  SetCloseOnEscape(true);
  if (!CWidgetEventsTarget::OnOpen(event)) return Refuse();
  Unsubscribe();
  const char* name = mString->GetObjectInfo().GetName();
  SetTitle(name != nullptr ? name : "");
  GUI::IWidget* content = GetContent();
  if (content == nullptr) return Refuse();
  if (!FineEditDialogSupport::LayOutField(*content, mEditBox)) return Refuse();
  mEditBox.UseDialogColors();
  mEditBox.SelectAll();
  mEditBox.SetFocus(true);
  Subscribe();
  return true;
}

// A window that does not open leaves no gesture open behind it.
bool CGUISysStringFineEditDialog::Refuse() {
  mString->EndCapture();
  return false;
}

void CGUISysStringFineEditDialog::OnClose(const GUI::IEvent& event) {
  Unsubscribe();
  mString->EndCapture();
  CWidgetEventsTarget::OnClose(event);
}

bool CGUISysStringFineEditDialog::OnWindowKey(const GUI::CInputMessage& message) {
  // Handled ahead of the base, which may close the window and with it the gesture. Text that did
  // not change is not written again.
  if (message.kind == GUI::EInputKind::kKeyDown && message.key == GUI::KeyCodes::kEscape && IsCloseOnEscape()) {
    // Each keystroke was written already: Escape puts the opening text back, inside the same gesture.
    const char* text = mString->GetValue();
    if (mOpeningText != (text != nullptr ? text : "")) mEditBox.GetControl().SetValue(mOpeningText.c_str());
  }
  return CWindow::OnWindowKey(message);
}

void CGUISysStringFineEditDialog::CBackground::OnDraw(const GUI::CWidgetDrawContext& context) {
  FineEditDialogSupport::DrawBackground(context);
}

}  // namespace Orvel::DataModel::GUIWidgets

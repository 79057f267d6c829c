#include "widgets/CGUISysParamFineEditDialog.h"

#include <cstring>

#include "platform/windowing/events/KeyCodes.h"
#include "widgets/FineEditDialogSupport.h"

namespace Orvel::DataModel::GUIWidgets {

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : CFineEditDialogBase(mEditBox),
      mEditBox(control.GetControlledParam()),
      mSourceCommand(this, &CGUISysParamFineEditDialog::OnSourceChanged),
      mParamControl(&control) {
  SetContent(&mContent, false);
  mParamControl->GetSourceChangedEvent().AddListener(&mSourceCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog() {
  mParamControl->GetSourceChangedEvent().RemoveAllListener(&mSourceCommand);
  CloseForDestruction();
}

bool CGUISysParamFineEditDialog::OnOpen(const GUI::IWindowCreateEvent& event) {
  mCancelled = false;
  mParamControl->BeginCapture();
  SetCloseOnEscape(true);
  if (!CWidgetEventsTarget::OnOpen(event)) return Refuse();
  Unsubscribe();
  const char* name = mParamControl->GetControlledParam().GetObjectInfo().GetName();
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
bool CGUISysParamFineEditDialog::Refuse() {
  mParamControl->EndCapture();
  return false;
}

void CGUISysParamFineEditDialog::OnClose(const GUI::IEvent& event) {
  Unsubscribe();
  // A close by Return, a click elsewhere or the window losing the focus keeps what was typed.
  const char* value = mEditBox.GetControl().GetValue();
  if (!mCancelled && mEditBox.IsEditing() && mEditBox.GetFieldText() != (value != nullptr ? value : "")) {
    mEditBox.GetControl().SetValue(mEditBox.GetFieldText().c_str());
  }
  mParamControl->EndCapture();
  CWidgetEventsTarget::OnClose(event);
}

void CGUISysParamFineEditDialog::OnOwnerClosed() {
  mCancelled = true;
  mEditBox.Invalidate();
  Close();
}

bool CGUISysParamFineEditDialog::OnWindowKey(const GUI::CInputMessage& message) {
  if (message.kind == GUI::EInputKind::kKeyDown && message.key == GUI::KeyCodes::kEscape && IsCloseOnEscape()) {
    // The field shows the value again, so nothing typed is written when the window closes.
    mCancelled = true;
    mEditBox.Invalidate();
  }
  return CWindow::OnWindowKey(message);
}

void CGUISysParamFineEditDialog::OnSourceChanged() {
  mEditBox.GetControl().Connect(mParamControl->GetControlledParam());
  // Rebinding ended the gesture on the old parameter; the rest of the edit is one on the new one.
  if (IsCreated()) mParamControl->BeginCapture();
}

void CGUISysParamFineEditDialog::CBackground::OnDraw(const GUI::CWidgetDrawContext& context) {
  FineEditDialogSupport::DrawBackground(context);
}

bool ShowFineEditDialog(GUI::ICreatableWindow& dialog, GUI::IWidget& widget, const Core::C2DPoint& point) {
  dialog.Show(false);
  if (!dialog.CreateInWidget(widget)) return false;
  Core::C2DPoint screen = widget.GetScreenPosition();
  screen.x += point.x;
  screen.y += point.y;
  FineEditDialogSupport::PlaceFrameAt(dialog, screen);
  dialog.BringToFront();
  dialog.Show(true);
  return true;
}

}  // namespace Orvel::DataModel::GUIWidgets

/*
 * Holds one global pointer per dialog service, null until set. A setter only replaces the pointer
 * and deletes nothing, so an installed object must stay alive until another, or null, takes its
 * place.
 */
#include "gui/dialogs/DialogServices.h"

namespace Orvel::GUI::Dialogs {

namespace {

// GUI thread only, like every dialog.
IFileDialogView* gFileDialogView = nullptr;
IMessageBoxView* gMessageBoxView = nullptr;
IDialogResponder* gResponder = nullptr;

}  // namespace

void SetFileDialogView(IFileDialogView* view) {
  gFileDialogView = view;
}

IFileDialogView* GetFileDialogView() {
  return gFileDialogView;
}

void SetMessageBoxView(IMessageBoxView* view) {
  gMessageBoxView = view;
}

IMessageBoxView* GetMessageBoxView() {
  return gMessageBoxView;
}

void SetDialogResponder(IDialogResponder* responder) {
  gResponder = responder;
}

IDialogResponder* GetDialogResponder() {
  return gResponder;
}

}  // namespace Orvel::GUI::Dialogs

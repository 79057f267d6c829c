#pragma once
// Where the windows that show dialogs and the test responder plug in. GUI thread only; null removes.
// Nothing is owned.
namespace Orvel::GUI {
class IMessageBoxView;
}

namespace Orvel::GUI::Dialogs {

class IFileDialogView;
class IDialogResponder;

void SetFileDialogView(IFileDialogView* view);
IFileDialogView* GetFileDialogView();

void SetMessageBoxView(IMessageBoxView* view);
IMessageBoxView* GetMessageBoxView();

void SetDialogResponder(IDialogResponder* responder);
IDialogResponder* GetDialogResponder();

}  // namespace Orvel::GUI::Dialogs

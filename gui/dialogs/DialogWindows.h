#pragma once
// Plugs our own dialog windows and the platform's scripted responder into the dialogs. GUI thread only.
namespace Orvel::GUI::Dialogs {

class IDialogResponder;

// Installs the windows of ours that show message boxes and file dialogs, and the adapter below as
// the responder (which answers nothing while no scripted responder is installed). The editor calls
// it when its GUI starts; calling it again changes nothing.
void InstallDialogWindows();

// Hands the dialogs' questions to the platform's scripted responder (CScriptedResponder): its button
// answers message boxes (-1: closed), its path or cancel answers file and folder dialogs. Without a
// scripted responder installed it has no answer, and the dialogs show as usual.
IDialogResponder& GetScriptedDialogResponder();

}  // namespace Orvel::GUI::Dialogs

/*
 * Asks for one folder and hands back its path. An installed responder is asked first, and the
 * chooser window runs when it gives no answer; both routes fill the same outcome and path string,
 * so the checks and the copy at the end serve both. The start folder is normalised when it is set,
 * not at each run.
 */
#include "gui/dialogs/CFolderSelectDialog.h"

#include <cstring>

#include "core/files/CFilePath.h"
#include "gui/dialogs/CFileDialogWindow.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/IDialogResponder.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::GUI::Dialogs {

void CFolderSelectDialog::SetInitialFolder(const char* path) {
  if (path == nullptr) {
    mInitialFolder.clear();
    return;
  }
  System::CFilePath normalized(path);
  normalized.Normalize();
  mInitialFolder = normalized.GetText();
}

bool CFolderSelectDialog::RunModal(IWidget* parent, char*& path) {
  CFileDialogRequest request;
  request.folder = mInitialFolder;
  request.owner = parent != nullptr ? parent->GetOwnerWindow() : nullptr;
  std::string chosen;
  EDialogOutcome outcome = EDialogOutcome::kNotShown;
  IDialogResponder* responder = GetDialogResponder();
  const IDialogResponder::EFileAnswer answer =
      responder != nullptr ? responder->TakeFileDialogAnswer(request, chosen) : IDialogResponder::EFileAnswer::kNone;
  if (answer == IDialogResponder::EFileAnswer::kPath)
    outcome = EDialogOutcome::kChosen;
  else if (answer == IDialogResponder::EFileAnswer::kCancel)
    outcome = EDialogOutcome::kCancelled;
  else
    outcome = RunChooserWindow(request, CChooserPanel::EMode::kFolder, chosen);
  // A chooser that says "chosen" without a path chose nothing.
  if (outcome != EDialogOutcome::kChosen || chosen.empty()) return false;
  // The caller owns this array and must release it with delete[]. The extra byte holds the
  // terminating null: a path of 4 bytes needs 5.
  path = new char[chosen.size() + 1];
  std::memcpy(path, chosen.c_str(), chosen.size() + 1);
  return true;
}

}  // namespace Orvel::GUI::Dialogs

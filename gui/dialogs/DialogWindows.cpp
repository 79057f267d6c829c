/*
 * Connects the concrete dialog windows and the scripted responder to the service pointers the
 * dialogs read. A small stateless adapter turns the responder's path, cancel flag and button into
 * the dialogs' own answer types.
 */
#include "gui/dialogs/DialogWindows.h"

#include <string>

#include "gui/dialogs/CFileDialogWindow.h"
#include "gui/dialogs/CMessageBoxWindow.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/IDialogResponder.h"
#include "platform/responder/CScriptedResponder.h"

namespace Orvel::GUI::Dialogs {

namespace {

class CScriptedDialogResponder final : public IDialogResponder {
 public:
  EFileAnswer TakeFileDialogAnswer(const CFileDialogRequest& /*request*/, std::string& path) override {
    bool cancelled = false;
    if (!CScriptedResponder::TakePath(path, cancelled)) return EFileAnswer::kNone;
    return cancelled ? EFileAnswer::kCancel : EFileAnswer::kPath;
  }
  bool TakeMessageBoxAnswer(const CMessageBoxModel& /*box*/, int& button) override {
    return CScriptedResponder::TakeButton(button);
  }
};

}  // namespace

IDialogResponder& GetScriptedDialogResponder() {
  static CScriptedDialogResponder adapter;
  return adapter;
}

void InstallDialogWindows() {
  // Function-local statics are built on the first call and live until the program exits, so the
  // raw pointers registered below stay valid; a later call registers the same addresses.
  static CMessageBoxWindowView messageBoxes;
  static CFileDialogWindowView fileDialogs;
  SetMessageBoxView(&messageBoxes);
  SetFileDialogView(&fileDialogs);
  SetDialogResponder(&GetScriptedDialogResponder());
}

}  // namespace Orvel::GUI::Dialogs

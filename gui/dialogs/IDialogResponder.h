#pragma once
// The test hook that answers modal dialogs from a queue instead of a person. When one is installed
// (DialogServices), every message box and file dialog asks it first; an answer it gives is used
// without showing anything. When it has no answer, or none is installed, the dialog shows as usual.
#include <string>

namespace Orvel::GUI {
struct CMessageBoxModel;
}

namespace Orvel::GUI::Dialogs {

struct CFileDialogRequest;

class IDialogResponder {
 public:
  enum class EFileAnswer { kNone, kPath, kCancel };

  // kPath with path set, kCancel, or kNone when no answer is queued.
  virtual EFileAnswer TakeFileDialogAnswer(const CFileDialogRequest& request, std::string& path) = 0;
  // True with the pressed button's index (0 to 3; -1: closed without a button) when one is queued.
  virtual bool TakeMessageBoxAnswer(const CMessageBoxModel& box, int& button) = 0;
  virtual ~IDialogResponder() = default;
};

}  // namespace Orvel::GUI::Dialogs

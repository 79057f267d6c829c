#pragma once
// What a file dialog asks of whatever shows it: our own modal window, or a test's fake.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI::Dialogs {

struct CFileDialogRequest {
  enum class EKind { kOpen, kSave };

  EKind kind = EKind::kOpen;
  std::optional<std::string> title;  // none: the dialog's own default title
  // The folder to start in ("" for none) and the name to start with ("" for none), as configured;
  // ResolveStartFolder gives where a chooser really starts.
  std::string folder;
  std::string file;
  // Extensions without the dot; none: every file may be chosen.
  std::optional<std::vector<std::string>> types;
  std::string defaultExtension;
  bool treatPackagesAsFolders = true;
  // Asked with the path before the dialog ends with it (the default extension already added); false keeps the
  // dialog open, as a save dialog does when the user would rather not replace a file. None: every path ends it.
  std::function<bool(const std::string& path)> confirm;
  // The window the dialog belongs to (transient for it, closed with it), or none.
  WindowSystem::WindowHandle owner = nullptr;
};

// path with "." and the extension added when its name has no extension and one is given.
std::string WithDefaultExtension(std::string path, const std::string& extension);

// How one run of a dialog ended.
enum class EDialogOutcome {
  kChosen,     // the path is set
  kCancelled,  // the user cancelled or closed the dialog
  kNotShown,   // the dialog could not be shown
};

// Shows a file dialog modally on the GUI thread (pumping the run loop until answered) and reports the
// chosen path: for an open dialog an existing file, for a save dialog the folder joined with the name.
class IFileDialogView {
 public:
  virtual EDialogOutcome Run(const CFileDialogRequest& request, std::string& path) = 0;
  virtual ~IFileDialogView() = default;
};

// The folder a chooser starts in: the request's folder when it is an existing folder, otherwise the
// user's home folder ("/" when no home is known).
std::string ResolveStartFolder(const CFileDialogRequest& request);

}  // namespace Orvel::GUI::Dialogs

#pragma once
// A modal chooser of one existing folder, in our own window (the folder list with files shown
// disabled, Up, Choose and Cancel), answered by the scripted responder when one is installed. Made,
// configured, run and destroyed on the GUI thread.
#include <string>

namespace Orvel::GUI {
class IWidget;
}

namespace Orvel::GUI::Dialogs {

class CFolderSelectDialog {
 public:
  CFolderSelectDialog() = default;
  virtual ~CFolderSelectDialog() = default;
  CFolderSelectDialog(const CFolderSelectDialog&) = delete;
  CFolderSelectDialog& operator=(const CFolderSelectDialog&) = delete;

  // Normalised ("\" becomes "/", runs of "/" collapse); null empties. A folder that does not exist
  // opens the home folder.
  void SetInitialFolder(const char* path);
  const std::string& GetInitialFolder() const { return mInitialFolder; }

  // parent is not used: the dialog is modal for the whole GUI. True with path set to a new[] copy of
  // the chosen folder's path (its bytes exactly as the system named it); false with path untouched
  // when cancelled or when the dialog cannot be shown.
  bool RunModal(IWidget* parent, char*& path);

 private:
  std::string mInitialFolder;
};

}  // namespace Orvel::GUI::Dialogs

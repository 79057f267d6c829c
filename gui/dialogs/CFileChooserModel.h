#pragma once
// The state of our own file dialog, which its window draws: the current folder and its listing, the
// name field, the type filter and what OK does. The window only forwards the user's actions here.
#include <string>
#include <vector>

#include "gui/dialogs/FileDialogRequest.h"
#include "platform/files/CFolderListing.h"

namespace Orvel::GUI::Dialogs {

class CFileChooserModel {
 public:
  enum class EAccept {
    kChosen,     // the path is the answer
    kNavigated,  // the name named a folder: now listed
    kRefused,    // nothing to choose (empty name, missing file for Open, missing folder for Save)
  };

  explicit CFileChooserModel(const CFileDialogRequest& request);

  const CFileDialogRequest& GetRequest() const { return mRequest; }
  const std::string& GetFolder() const { return mFolder; }
  const System::CFolderListing& GetListing() const { return mListing; }
  // An entry's name as text to draw: invalid UTF-8 shown with replacement marks.
  std::string GetDisplayName(std::size_t index) const;

  // Filters: the request's types first (when it has any), then every file.
  int GetFilterCount() const { return mRequest.types ? 2 : 1; }
  // "*.preset;*.xml" or "*".
  std::string GetFilterText(int index) const;
  int GetSelectedFilter() const { return mFilter; }
  void SelectFilter(int index);

  // The name field holds bytes, so a chosen entry with a non-UTF-8 name is kept exact.
  const std::string& GetName() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  // A click on an entry: a file's name goes into the name field.
  void SelectEntry(std::size_t index);
  // A double click: a folder is entered, a file accepted.
  EAccept ActivateEntry(std::size_t index, std::string& path);
  // To the parent folder; false at "/".
  bool GoUp();
  // Lists another folder; false (nothing changes) when it is no folder. An unreadable folder is
  // entered and listed empty, with the listing's error set.
  bool ChangeFolder(const std::string& folder);
  // Reads the current folder again.
  void Refresh();

  // OK or Return: a name naming a folder enters it; otherwise the path of the name in the current
  // folder (or the name itself when absolute) is chosen when it suits the dialog's kind.
  EAccept Accept(std::string& path);
  // Why the last Accept was refused, to be told to the user; "" when there is nothing to tell (no name typed).
  const std::string& GetRefusal() const { return mRefusal; }

 private:
  const std::vector<std::string>* ActiveTypes() const;
  std::string PathOf(const std::string& name) const;

  CFileDialogRequest mRequest;
  std::string mRefusal;
  std::string mFolder;
  System::CFolderListing mListing;
  std::string mName;
  int mFilter = 0;
};

}  // namespace Orvel::GUI::Dialogs

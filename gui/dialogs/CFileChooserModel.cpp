/*
 * Holds the state behind a file dialog: the current folder and its listing, the chosen filter, the
 * file name and the text explaining a refusal. Folder and filter changes go through Refresh, so
 * the listing matches both. Picking a file only fills in the name; Accept then turns the name into
 * a path, and either enters a folder, refuses, or hands out the chosen path. Activating a file
 * entry takes the same route.
 */
#include "gui/dialogs/CFileChooserModel.h"

#include <sys/stat.h>

#include "core/files/FileSystem.h"
#include "core/files/SystemUtils.h"
#include "gui/controls/ControlLook.h"

namespace Orvel::GUI::Dialogs {

namespace {

// "/a/b//" becomes "/a/b", while "/" stays, because the last character is never removed.
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts as one.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string ResolveStartFolder(const CFileDialogRequest& request) {
  if (!request.folder.empty() && System::IsFolder(request.folder.c_str())) return WithoutTrailingSlash(request.folder);
  char* home = System::SystemUtils::GetHomeFolder();
  std::string folder = home != nullptr && System::IsFolder(home) ? WithoutTrailingSlash(home) : std::string("/");
  // The buffer belongs to the caller; folder already holds its own copy of the text.
  delete[] home;
  return folder;
}

CFileChooserModel::CFileChooserModel(const CFileDialogRequest& request)
    : mRequest(request), mFolder(ResolveStartFolder(request)), mName(request.file) {
  Refresh();
}

std::string CFileChooserModel::GetDisplayName(std::size_t index) const {
  if (index >= mListing.GetCount()) return std::string();
  // For display only: the result can differ from the name on disk, so paths are built from the
  // entry's own name.
  return ControlLook::MakeValidUtf8(std::string(mListing.GetEntry(index).name).c_str());
}

// Index 0 stands for the request's types, so "png" and "jpg" give "*.png;*.jpg"; other indexes
// give "*".
std::string CFileChooserModel::GetFilterText(int index) const {
  if (index != 0 || !mRequest.types) return "*";
  std::string text;
  for (const std::string& type : *mRequest.types) {
    if (!text.empty()) text += ';';
    text += "*.";
    text += type;
  }
  return text.empty() ? std::string("*") : text;
}

void CFileChooserModel::SelectFilter(int index) {
  if (index < 0 || index >= GetFilterCount() || index == mFilter) return;
  mFilter = index;
  Refresh();
}

const std::vector<std::string>* CFileChooserModel::ActiveTypes() const {
  // An empty type list would let nothing be chosen: it shows every file.
  if (mFilter != 0 || !mRequest.types || mRequest.types->empty()) return nullptr;
  return &*mRequest.types;
}

void CFileChooserModel::Refresh() {
  mListing.List(mFolder.c_str(), ActiveTypes());
}

bool CFileChooserModel::ChangeFolder(const std::string& folder) {
  // Tested before anything changes, so a failed move leaves the folder and its listing as they
  // were.
  if (!System::IsFolder(folder.c_str())) return false;
  mFolder = WithoutTrailingSlash(folder);
  Refresh();
  return true;
}

bool CFileChooserModel::GoUp() {
  if (mFolder == "/") return false;
  const std::size_t slash = mFolder.rfind('/');
  if (slash == std::string::npos) return false;
  // "/a/b" goes to "/a", and "/a", whose only slash is at 0, goes to "/". This still fails when
  // the parent is no longer a folder.
  return ChangeFolder(slash == 0 ? std::string("/") : mFolder.substr(0, slash));
}

std::string CFileChooserModel::PathOf(const std::string& name) const {
  if (!name.empty() && name[0] == '/') return name;
  // Only the root ends in a slash, so "x" gives "/x" there and "/a/x" in "/a".
  return mFolder + (mFolder.back() == '/' ? "" : "/") + name;
}

void CFileChooserModel::SelectEntry(std::size_t index) {
  if (index >= mListing.GetCount()) return;
  const System::CFolderListing::CEntry entry = mListing.GetEntry(index);
  // Selecting a folder leaves the name alone, so a name typed for saving survives browsing.
  if (entry.kind != System::CFolderListing::EKind::kFolder) mName.assign(entry.name);
}

CFileChooserModel::EAccept CFileChooserModel::ActivateEntry(std::size_t index, std::string& path) {
  if (index >= mListing.GetCount()) return EAccept::kRefused;
  const System::CFolderListing::CEntry entry = mListing.GetEntry(index);
  if (entry.kind == System::CFolderListing::EKind::kFolder)
    return ChangeFolder(PathOf(std::string(entry.name))) ? EAccept::kNavigated : EAccept::kRefused;
  mName.assign(entry.name);
  return Accept(path);
}

// path is written only for kChosen. The old refusal text is cleared first, and some refusals, such
// as an empty name, leave it empty.
CFileChooserModel::EAccept CFileChooserModel::Accept(std::string& path) {
  mRefusal.clear();
  if (mName.empty()) return EAccept::kRefused;
  std::string candidate = PathOf(mName);
  // Comes before the checks for opening and saving, so a typed folder name navigates in both kinds
  // of dialog.
  if (System::IsFolder(candidate.c_str())) {
    if (!ChangeFolder(candidate)) return EAccept::kRefused;
    mName.clear();
    return EAccept::kNavigated;
  }
  const std::vector<std::string>* types = ActiveTypes();
  const std::size_t slash = candidate.rfind('/');
  // candidate holds at least one slash, as PathOf puts one in. The name is a view into candidate
  // and must not be used once candidate changes. It is empty for input like "new/" when no such
  // folder exists.
  const std::string_view name = std::string_view(candidate).substr(slash + 1);
  if (name.empty()) return EAccept::kRefused;
  // Named as the user typed it, or as the list shows it.
  const std::string typed = ControlLook::MakeValidUtf8(mName.c_str());
  if (mRequest.kind == CFileDialogRequest::EKind::kOpen) {
    // Only regular files: a FIFO or device handed to a loader would block or feed it endless data.
    if (!IsRegularFile(candidate)) {
      struct stat info {};
      mRefusal = stat(candidate.c_str(), &info) == 0 ? "\u201C" + typed + "\u201D is not a file that can be opened."
                                                     : "There is no file \u201C" + typed + "\u201D.";
      return EAccept::kRefused;
    }
    if (types != nullptr && !System::CFolderListing::MatchesTypes(name, *types)) {
      mRefusal = "\u201C" + typed + "\u201D is not of a type this dialog opens.";
      return EAccept::kRefused;
    }
  } else {
    // The slash stays on the folder part, so a file directly under the root is tested against "/"
    // and not "".
    if (!System::IsFolder(candidate.substr(0, slash + 1).c_str())) {
      const std::size_t typedSlash = typed.rfind('/');
      const std::string folder =
          typedSlash == std::string::npos || typedSlash == 0 ? typed : typed.substr(0, typedSlash);
      mRefusal =
          "The folder \u201C" + folder + "\u201D does not exist. Choose a folder that exists, or create it first.";
      return EAccept::kRefused;
    }
    struct stat info {};
    // A missing file is fine here, since saving may create it; only something that exists and is
    // not a regular file is refused.
    if (stat(candidate.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      mRefusal = "\u201C" + typed + "\u201D is not a file that can be written.";
      return EAccept::kRefused;
    }
    // A save under a type filter saves a file of that type.
    if (types != nullptr && !System::CFolderListing::MatchesTypes(name, *types)) candidate += "." + types->front();
  }
  path = std::move(candidate);
  return EAccept::kChosen;
}

}  // namespace Orvel::GUI::Dialogs

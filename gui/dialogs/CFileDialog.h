#pragma once
// Modal choosers of one file to open or one file name to save. Made on the stack, configured, run
// once with DoModal and destroyed; the chosen path comes back as a new[] buffer the caller frees.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/dialogs/FileDialogRequest.h"

namespace Orvel::GUI {
class IWidget;
}

namespace Orvel::GUI::Dialogs {

class CFileDialog {
 public:
  virtual ~CFileDialog() = default;
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // Null: the dialog's own title.
  void SetTitle(const char* title);
  // Null empties; otherwise normalised ("\" becomes "/", runs of "/" collapse).
  void SetInitialFolder(const char* path);
  // A path or a bare name; null empties; normalised like the folder.
  void SetInitialFile(const char* path);
  // Without the dot; null gives "".
  void SetDefaultExtension(const char* extension);
  void SetTreatPackagesAsFolders(bool treat) { mTreatPackagesAsFolders = treat; }
  // Accepted and ignored.
  void SetReservedFlag(bool /*flag*/) {}
  // Adds the ';'-separated patterns ("*.preset") to the allowed types; a "*" or empty piece allows
  // every file. The description is not shown. Patterns are plain text, never expanded.
  void SetFileTypes(const char* description, const char* patterns);
  // Asked with a chosen path before the dialog ends with it; false keeps the dialog open for another choice.
  void SetConfirmChoice(std::function<bool(const std::string& path)> confirm) { mConfirm = std::move(confirm); }

  // The dialog is modal for the whole GUI and belongs to parent's window (transient for it, cancelled when it
  // closes). True with path set to a new[] buffer when a file was chosen; false with path null when cancelled
  // or when the dialog cannot be shown.
  bool DoModal(IWidget* parent, char*& path);

  // Extensions allowed so far; null when every file may be chosen.
  const std::vector<std::string>* GetAllowedTypes() const { return mTypes ? &*mTypes : nullptr; }
  // The view this dialog runs on instead of the one installed for all dialogs (tests); null: installed.
  void SetView(IFileDialogView* view) { mView = view; }

 protected:
  CFileDialog() = default;
  // Runs the chooser; true when a path was chosen (kept for DoModal).
  virtual bool RunPanel() = 0;
  // The request a chooser of this kind gets: the initial file split into folder and name when no folder
  // was set.
  CFileDialogRequest MakeRequest(CFileDialogRequest::EKind kind) const;
  bool RunChooser(CFileDialogRequest::EKind kind);

 private:
  std::optional<std::string> mTitle;
  std::optional<std::vector<std::string>> mTypes;
  std::string mInitialFolder;
  std::string mInitialFile;
  std::string mDefaultExtension;
  bool mTreatPackagesAsFolders = true;
  IFileDialogView* mView = nullptr;
  std::function<bool(const std::string& path)> mConfirm;
  WindowSystem::WindowHandle mOwner = nullptr;
  std::string mChosen;
};

class CFileOpenDialog : public CFileDialog {
 public:
  CFileOpenDialog() = default;

 protected:
  bool RunPanel() override { return RunChooser(CFileDialogRequest::EKind::kOpen); }
};

class CFileSaveDialog : public CFileDialog {
 public:
  CFileSaveDialog() = default;

 protected:
  bool RunPanel() override { return RunChooser(CFileDialogRequest::EKind::kSave); }
};

}  // namespace Orvel::GUI::Dialogs

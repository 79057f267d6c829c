/*
 * Collects the settings of a modal file dialog, copies them into one request and passes that to
 * whoever answers it: a responder if it has an answer, otherwise a view. DoModal sets the owner
 * window and calls RunPanel, which the open and save dialogs route to RunChooser. The path left in
 * mChosen is then copied into the caller's buffer. The request is a copy made when the run starts,
 * so the settings must be in place before DoModal.
 */
#include "gui/dialogs/CFileDialog.h"

#include <cstring>

#include "core/files/CFilePath.h"
#include "core/string/CCharString.h"
#include "core/string/CCharStringTokenizer.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/IDialogResponder.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::GUI::Dialogs {

namespace {

std::string NormalizedPath(const char* path) {
  if (path == nullptr) return std::string();
  System::CFilePath normalized(path);
  normalized.Normalize();
  return normalized.GetText();
}

}  // namespace

// Only a name without a dot gets the extension: "/a/take" with "preset" becomes "/a/take.preset",
// while "/a/take.xml" stays. The dot it adds makes a second call change nothing, so several steps
// can apply it to the same path.
std::string WithDefaultExtension(std::string path, const std::string& extension) {
  // Only the name decides: a dot in a folder name ("/home/me/my.presets/x") is no extension.
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (!path.empty() && !extension.empty() && path.find('.', nameStart) == std::string::npos) {
    path += '.';
    path += extension;
  }
  return path;
}

void CFileDialog::SetTitle(const char* title) {
  if (title == nullptr)
    mTitle.reset();
  else
    mTitle = title;
}

void CFileDialog::SetInitialFolder(const char* path) {
  mInitialFolder = NormalizedPath(path);
}

void CFileDialog::SetInitialFile(const char* path) {
  mInitialFile = NormalizedPath(path);
}

void CFileDialog::SetDefaultExtension(const char* extension) {
  mDefaultExtension = extension != nullptr ? extension : "";
}

void CFileDialog::SetFileTypes(const char* /*description*/, const char* patterns) {
  // Types of earlier calls stay: the callers add their lists one by one.
  if (!mTypes) mTypes.emplace();
  const Core::CCharString source(patterns);
  Core::CCharStringTokenizer piece(source, ';');
  for (piece.First(); !piece.IsDone(); piece.Next()) {
    Core::CCharString type(piece.GetToken());
    type.ReplaceAll("*.", "");
    // An unset mTypes means every file, so one such piece drops the whole list, including the
    // types of earlier calls. Otherwise "*.preset;*.xml" is stored as "preset" and "xml".
    if (type.Length() == 0 || type == "*") {
      mTypes.reset();
      return;
    }
    mTypes->emplace_back(type.GetText());
  }
}

CFileDialogRequest CFileDialog::MakeRequest(CFileDialogRequest::EKind kind) const {
  CFileDialogRequest request;
  request.kind = kind;
  request.title = mTitle;
  request.folder = mInitialFolder;
  request.file = mInitialFile;
  // With no folder set, "/a/b.xml" splits into "/a/" and "b.xml"; a bare name leaves the folder
  // empty and loses nothing.
  if (request.folder.empty() && !request.file.empty()) {
    const std::size_t slash = request.file.rfind('/');
    request.folder = slash == std::string::npos ? std::string() : request.file.substr(0, slash + 1);
    request.file.erase(0, slash == std::string::npos ? 0 : slash + 1);
  }
  request.types = mTypes;
  request.defaultExtension = mDefaultExtension;
  request.treatPackagesAsFolders = mTreatPackagesAsFolders;
  request.confirm = mConfirm;
  request.owner = mOwner;
  return request;
}

bool CFileDialog::RunChooser(CFileDialogRequest::EKind kind) {
  mChosen.clear();
  const CFileDialogRequest request = MakeRequest(kind);
  EDialogOutcome outcome = EDialogOutcome::kNotShown;
  std::string path;
  IDialogResponder* responder = GetDialogResponder();
  // A path the confirmation turns down leaves the dialog open: the responder's next answer is the next choice.
  for (;;) {
    // kNone, or no responder at all, passes the request on to a view, this dialog's own before the
    // installed one. With neither, the outcome stays kNotShown.
    const IDialogResponder::EFileAnswer answer =
        responder != nullptr ? responder->TakeFileDialogAnswer(request, path) : IDialogResponder::EFileAnswer::kNone;
    if (answer == IDialogResponder::EFileAnswer::kPath) {
      path = WithDefaultExtension(std::move(path), request.defaultExtension);
      if (!path.empty() && request.confirm && !request.confirm(path)) continue;
      outcome = EDialogOutcome::kChosen;
    } else if (answer == IDialogResponder::EFileAnswer::kCancel) {
      outcome = EDialogOutcome::kCancelled;
    } else if (IFileDialogView* view = mView != nullptr ? mView : GetFileDialogView()) {
      // A view asks the confirmation itself, its window still open.
      outcome = view->Run(request, path);
    }
    break;
  }
  // A chooser that says "chosen" without a path chose nothing.
  if (outcome != EDialogOutcome::kChosen || path.empty()) return false;
  mChosen = std::move(path);
  return true;
}

bool CFileDialog::DoModal(IWidget* parent, char*& path) {
  path = nullptr;
  // The handle is held for this run only; MakeRequest copies it while RunPanel is working.
  mOwner = parent != nullptr ? parent->GetOwnerWindow() : nullptr;
  const bool ran = RunPanel();
  mOwner = nullptr;
  if (!ran) return false;
  // A view may hand back a path without the extension; one that already has it is unchanged.
  const std::string chosen = WithDefaultExtension(std::move(mChosen), mDefaultExtension);
  mChosen.clear();
  path = new char[chosen.size() + 1];
  std::memcpy(path, chosen.c_str(), chosen.size() + 1);
  return true;
}

}  // namespace Orvel::GUI::Dialogs

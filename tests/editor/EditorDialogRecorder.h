#pragma once
// Answers the editor's dialogs from a queue and records what they showed: message boxes as (title, text), file
// dialogs by title. Boxes are answered with the queued buttons, then with their first; a file dialog with no queued
// answer is cancelled.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "gui/dialogs/CMessageBox.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/DialogWindows.h"
#include "gui/dialogs/FileDialogRequest.h"
#include "gui/dialogs/IDialogResponder.h"

namespace OrvelTest {

class CEditorDialogRecorder : public Orvel::GUI::Dialogs::IDialogResponder {
 public:
  CEditorDialogRecorder() {
    Orvel::GUI::Dialogs::InstallDialogWindows();
    mPrevious = Orvel::GUI::Dialogs::GetDialogResponder();
    Orvel::GUI::Dialogs::SetDialogResponder(this);
  }
  CEditorDialogRecorder(const CEditorDialogRecorder&) = delete;
  CEditorDialogRecorder& operator=(const CEditorDialogRecorder&) = delete;
  ~CEditorDialogRecorder() override { Orvel::GUI::Dialogs::SetDialogResponder(mPrevious); }

  EFileAnswer TakeFileDialogAnswer(const Orvel::GUI::Dialogs::CFileDialogRequest& request, std::string& path) override {
    chooserTitles.push_back(request.title.value_or(""));
    const bool slash = request.folder.empty() || request.folder.back() == '/';
    chooserFiles.push_back(request.folder + (slash ? "" : "/") + request.file);
    if (files.empty()) return EFileAnswer::kCancel;
    path = files.front();
    files.pop_front();
    return path.empty() ? EFileAnswer::kCancel : EFileAnswer::kPath;
  }
  bool TakeMessageBoxAnswer(const Orvel::GUI::CMessageBoxModel& box, int& button) override {
    boxes.emplace_back(box.heading, box.body);
    boxButtons.push_back(box.buttons);
    button = 0;
    if (!buttons.empty()) {
      button = buttons.front();
      buttons.pop_front();
    }
    return true;
  }

  // "" cancels.
  std::deque<std::string> files;
  std::vector<std::string> chooserTitles;
  // The folder and name each chooser started with.
  std::vector<std::string> chooserFiles;
  std::vector<std::pair<std::string, std::string>> boxes;
  std::vector<std::vector<std::string>> boxButtons;
  // The buttons boxes are answered with, in turn.
  std::deque<int> buttons;

 private:
  Orvel::GUI::Dialogs::IDialogResponder* mPrevious = nullptr;
};

}  // namespace OrvelTest

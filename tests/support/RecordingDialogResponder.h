#pragma once
// Answers message boxes and file dialogs from queues instead of a person, and records what each one asked:
// a box's heading, body and button titles, a file dialog's title. Installed for its own lifetime (the responder
// installed before comes back afterwards). GUI thread only.
#include <deque>
#include <string>
#include <vector>

#include "gui/dialogs/CMessageBox.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/FileDialogRequest.h"
#include "gui/dialogs/IDialogResponder.h"

namespace OrvelTest {

class CRecordingDialogResponder : public Orvel::GUI::Dialogs::IDialogResponder {
 public:
  struct CBox {
    std::string heading;
    std::string body;
    std::vector<std::string> buttons;
  };

  CRecordingDialogResponder() : mPrevious(Orvel::GUI::Dialogs::GetDialogResponder()) {
    Orvel::GUI::Dialogs::SetDialogResponder(this);
  }
  ~CRecordingDialogResponder() override { Orvel::GUI::Dialogs::SetDialogResponder(mPrevious); }
  CRecordingDialogResponder(const CRecordingDialogResponder&) = delete;
  CRecordingDialogResponder& operator=(const CRecordingDialogResponder&) = delete;

  // The button index a box is answered with (-1: closed without a button).
  void QueueBoxAnswer(int button) { mBoxAnswers.push_back(button); }
  void QueueFilePath(const std::string& path) { mFileAnswers.push_back({EFileAnswer::kPath, path}); }
  void QueueFileCancel() { mFileAnswers.push_back({EFileAnswer::kCancel, std::string()}); }
  bool HasQueuedAnswers() const { return !mBoxAnswers.empty() || !mFileAnswers.empty(); }

  EFileAnswer TakeFileDialogAnswer(const Orvel::GUI::Dialogs::CFileDialogRequest& request, std::string& path) override {
    fileDialogTitles.push_back(request.title.value_or(std::string()));
    if (mFileAnswers.empty()) return EFileAnswer::kNone;
    const auto answer = mFileAnswers.front();
    mFileAnswers.pop_front();
    path = answer.second;
    return answer.first;
  }

  bool TakeMessageBoxAnswer(const Orvel::GUI::CMessageBoxModel& box, int& button) override {
    boxes.push_back(CBox{box.heading, box.body, box.buttons});
    if (mBoxAnswers.empty()) return false;
    button = mBoxAnswers.front();
    mBoxAnswers.pop_front();
    return true;
  }

  std::vector<CBox> boxes;
  std::vector<std::string> fileDialogTitles;  // "" for a dialog with its default title

 private:
  Orvel::GUI::Dialogs::IDialogResponder* mPrevious;
  std::deque<int> mBoxAnswers;
  std::deque<std::pair<EFileAnswer, std::string>> mFileAnswers;
};

}  // namespace OrvelTest

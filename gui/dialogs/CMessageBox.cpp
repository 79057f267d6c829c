/*
 * Turns a request for a message box into a model, obtains an answer and maps it to a button index.
 * RunModel asks an installed responder first and the view second; a timeout command shares the
 * view's CModalAnswer, where the first end wins. The alert functions take the same path but drop
 * the result.
 */
#include "gui/dialogs/CMessageBox.h"

#include <limits>

#include "core/commands/ICommand.h"
#include "gui/controls/ControlLook.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/IDialogResponder.h"
#include "platform/runloop/CRunLoop.h"

namespace Orvel::GUI {

namespace {

constexpr int kMaxButtons = 4;
constexpr std::uint64_t kNanosecondsPerSecond = 1000000000ULL;

// Styles other than 2 and 3 count as information, including 0 and numbers out of range.
EMessageKind KindOfStyle(std::int32_t style) {
  if (style == 2) return EMessageKind::kError;
  if (style == 3) return EMessageKind::kWarning;
  return EMessageKind::kInformation;
}

class CTimeoutCommand : public Core::ICommand {
 public:
  explicit CTimeoutCommand(CModalAnswer& answer) : mAnswer(answer) {}
  void Execute() override { mAnswer.End(CModalAnswer::kNoButton); }

 private:
  CModalAnswer& mAnswer;
};

// Stops at the largest value instead of wrapping, because a wrapped deadline would lie in the past
// and end the box at once.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

CMessageBoxModel CMessageBoxModel::FromInfo(const CMessageBoxInfo& info) {
  CMessageBoxModel model;
  model.kind = KindOfStyle(info.style);
  model.heading = ControlLook::MakeValidUtf8(info.caption);
  model.body = ControlLook::MakeValidUtf8(info.text);
  // Counts above 4 are cut to 4, the size of the array. Zero or a negative count adds no title,
  // which leads to the box's own "OK" below.
  const int shown = info.buttonsCount < 5 ? info.buttonsCount : kMaxButtons;
  for (int i = 0; i < shown; ++i) model.buttons.push_back(ControlLook::MakeValidUtf8(info.buttons[i]));
  if (model.buttons.empty()) {
    model.buttons.emplace_back("OK");
    model.ownButton = true;
  }
  model.timeout = info.timeout;
  model.buttonsCount = info.buttonsCount;
  model.owner = info.parent;
  return model;
}

int CMessageBoxModel::GetEscapeButton() const {
  // The match is exact and case-sensitive: "Yes" and "No" give -1, so Escape does nothing there.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == "Cancel") return static_cast<int>(i);
  // A box that only tells something: Escape dismisses it as its button would.
  if (buttons.size() == 1 && buttons[0] == "OK") return 0;
  return -1;
}

CMessageBoxModel CMessageBoxModel::ForAlert(const char* text, const char* caption, EMessageKind kind) {
  CMessageBoxInfo info;
  info.text = text;
  info.caption = caption;
  CMessageBoxModel model = FromInfo(info);
  model.kind = kind;
  return model;
}

int MapMessageBoxResult(int code, std::int32_t buttonsCount) {
  if (code >= CModalAnswer::kFirstButton && code < CModalAnswer::kFirstButton + kMaxButtons)
    return code - CModalAnswer::kFirstButton;
  // The box's own "OK" ends with 1000 and already gave 0 above; this covers a plain code of 0.
  if (buttonsCount == 0 && code == 0) return 0;
  return -1;
}

namespace {

// The code a run ended with, or kNoButton when the box could not be shown.
int RunModel(const CMessageBoxModel& model, CRunLoop* runLoop, IMessageBoxView* view) {
  if (Dialogs::IDialogResponder* responder = Dialogs::GetDialogResponder()) {
    int button = -1;
    if (responder->TakeMessageBoxAnswer(model, button)) {
      // A scripted index is checked against the buttons really shown: 2 in a box with two buttons
      // counts as no button.
      const bool valid = button >= 0 && button < static_cast<int>(model.buttons.size());
      return valid ? CModalAnswer::kFirstButton + button : CModalAnswer::kNoButton;
    }
  }
  if (view == nullptr) view = Dialogs::GetMessageBoxView();
  if (view == nullptr) return CModalAnswer::kNoButton;
  if (runLoop == nullptr) runLoop = CRunLoop::GetCurrent();
  CModalAnswer answer;
  CTimeoutCommand onTimeout(answer);
  CRunLoop::TimerId timer = 0;
  if (model.timeout >= 1 && runLoop != nullptr) {
    // The test for at least 1 keeps negative values out of this unsigned cast. The largest 32-bit
    // count gives about 2.1e18 nanoseconds, which fits in 64 bits, so just the sum with Now()
    // needs the saturating add.
    const std::uint64_t delay = static_cast<std::uint64_t>(model.timeout) * kNanosecondsPerSecond;
    timer = runLoop->AddTimer(SaturatingAdd(runLoop->Now(), delay), 0, &onTimeout);
  }
  const bool shown = view->Run(model, answer);
  // The timer refers to this frame: it never outlives the run.
  if (timer != 0) runLoop->RemoveTimer(timer);
  return shown ? answer.GetCode() : CModalAnswer::kNoButton;
}

}  // namespace

int ShowMessageBox(const CMessageBoxInfo& info, CRunLoop* runLoop, IMessageBoxView* view) {
  const CMessageBoxModel model = CMessageBoxModel::FromInfo(info);
  return MapMessageBoxResult(RunModel(model, runLoop, view), info.buttonsCount);
}

namespace GUIUtils {

int ShowMessageBox(const CMessageBoxInfo& info) {
  return GUI::ShowMessageBox(info);
}

void ShowAlert(WindowSystem::WindowHandle parent, const char* text, const char* caption, EMessageKind kind) {
  CMessageBoxModel model = CMessageBoxModel::ForAlert(text, caption, kind);
  // ForAlert takes no window, so the owner is filled in here before the run.
  model.owner = parent;
  RunModel(model, nullptr, nullptr);
}

void ShowErrorMessageBox(WindowSystem::WindowHandle parent, const char* text, const char* caption) {
  ShowAlert(parent, text, caption, EMessageKind::kError);
}

void ShowWarningMessageBox(WindowSystem::WindowHandle parent, const char* text, const char* caption) {
  ShowAlert(parent, text, caption, EMessageKind::kWarning);
}

void ShowInfoMessageBox(WindowSystem::WindowHandle parent, const char* text, const char* caption) {
  ShowAlert(parent, text, caption, EMessageKind::kInformation);
}

}  // namespace GUIUtils

}  // namespace Orvel::GUI

#pragma once
// Message boxes: a heading, a body and up to four buttons, shown modally by a window of ours. The
// logic lives here; the window that draws the model plugs in as an IMessageBoxView (DialogServices).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI {

class CRunLoop;

struct CMessageBoxInfo {
  // The window the box belongs to (transient for it, dismissed when it closes); the box is modal for the whole GUI.
  WindowSystem::WindowHandle parent = nullptr;
  const char* text = nullptr;     // the body
  const char* caption = nullptr;  // the heading
  const char* buttons[4] = {nullptr, nullptr, nullptr, nullptr};
  std::int32_t buttonsCount = 0;
  std::int32_t timeout = 0;  // whole seconds; 0 or less: none
  std::int32_t style = 0;    // 0 none, 1 information, 2 error, 3 warning
};

enum class EMessageKind { kInformation, kWarning, kError };

// What a box shows, texts already made safe to draw (null gives "", invalid UTF-8 gets marks).
struct CMessageBoxModel {
  EMessageKind kind = EMessageKind::kInformation;
  std::string heading;
  std::string body;
  // The titles in order; with none given, the box's own single "OK".
  std::vector<std::string> buttons;
  bool ownButton = false;
  std::int32_t timeout = 0;
  std::int32_t buttonsCount = 0;  // as given, for the result mapping
  WindowSystem::WindowHandle owner = nullptr;

  // The keys of the box: Return presses the first button; Escape presses a button titled "Cancel"
  // (the first such), or the only button when that is "OK", and otherwise does nothing (-1).
  int GetReturnButton() const { return 0; }
  int GetEscapeButton() const;

  static CMessageBoxModel FromInfo(const CMessageBoxInfo& info);
  static CMessageBoxModel ForAlert(const char* text, const char* caption, EMessageKind kind);
};

// The shared end of one modal run: a button press, the timeout or closing the window ends it.
class CModalAnswer {
 public:
  // The first end counts; later ones are ignored.
  void End(int code) {
    if (!mEnded) {
      mEnded = true;
      mCode = code;
    }
  }
  bool IsEnded() const { return mEnded; }
  int GetCode() const { return mCode; }

  // Codes a run ends with: kFirstButton + index for a button (the own "OK" is index 0); anything
  // else (kNoButton for the timeout and for closing the window) maps to -1.
  static constexpr int kFirstButton = 1000;
  static constexpr int kNoButton = -1;

 private:
  bool mEnded = false;
  int mCode = kNoButton;
};

// Shows the model in a modal window and pumps the run loop until the answer has ended (a button press
// ends it with kFirstButton + index, closing the window with kNoButton). False when it cannot be shown.
class IMessageBoxView {
 public:
  virtual bool Run(const CMessageBoxModel& model, CModalAnswer& answer) = 0;
  virtual ~IMessageBoxView() = default;
};

// The result of a run's code: kFirstButton..kFirstButton + 3 give 0..3; every other code gives -1,
// except that a box given no buttons answers 0 for code 0.
int MapMessageBoxResult(int code, std::int32_t buttonsCount);

// Runs a box on the current thread's run loop (or runLoop when given): the responder's queued answer
// when there is one, else the installed view. A timeout of at least 1 s ends the run with -1 through a
// one-shot run-loop timer, removed before returning. -1 also when no view can show it.
int ShowMessageBox(const CMessageBoxInfo& info, CRunLoop* runLoop = nullptr, IMessageBoxView* view = nullptr);

namespace GUIUtils {

int ShowMessageBox(const CMessageBoxInfo& info);
// A box with its own single "OK"; null texts show as "".
void ShowAlert(WindowSystem::WindowHandle parent, const char* text, const char* caption, EMessageKind kind);
void ShowErrorMessageBox(WindowSystem::WindowHandle parent, const char* text, const char* caption);
void ShowWarningMessageBox(WindowSystem::WindowHandle parent, const char* text, const char* caption);
void ShowInfoMessageBox(WindowSystem::WindowHandle parent, const char* text, const char* caption);

}  // namespace GUIUtils

}  // namespace Orvel::GUI

#pragma once
// Windows of the window tests: one that writes down what happens to it, and a fixture pumping our side
// of a real server (tools/run-tests starts Xvfb; the tests skip without one).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/ICommand.h"
#include "gui/widgets/CNativeTargets.h"
#include "gui/window/CWindow.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tests/support/CallCommand.h"
#include "tests/x11/ScheduledCalls.h"
#include "tests/x11/XServerSupport.h"

namespace OrvelTest {

using Log = std::vector<std::string>;

// Appends a line to a log whenever it runs.
class CLogCommand final : public Orvel::Core::ICommand {
 public:
  CLogCommand(Log& log, std::string line) : mLog(log), mLine(std::move(line)) {}
  void Execute() override { mLog.push_back(mLine); }

 private:
  Log& mLog;
  std::string mLine;
};

// The window is one of the root's children (asked without an error for windows that are gone).
inline bool IsTopLevel(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  bool found = false;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) found = found || children[i] == window;
    if (children) XFree(children);
  }
  return found;
}

class CRecordingWindow : public Orvel::GUI::CWindow {
 public:
  explicit CRecordingWindow(int windowStyle = kWindowStyle)
      : style(windowStyle),
        mEvents(this, log),
        mUserClose(log, "user-close"),
        mClose(log, "close"),
        mDestroy(log, "destroy"),
        mSize(log, "size"),
        mFrame(log, "frame") {
    GetUserCloseEvent()->AddListener(&mUserClose);
    GetCloseEvent()->AddListener(&mClose);
    GetSizeChangedEvent().AddListener(&mSize);
    GetFrameChangedEvent()->AddListener(&mFrame);
  }
  ~CRecordingWindow() override {
    for (Orvel::Core::ICommand* c : std::vector<Orvel::Core::ICommand*>{&mUserClose, &mClose, &mSize, &mFrame}) {
      GetUserCloseEvent()->RemoveAllListener(c);
      GetCloseEvent()->RemoveAllListener(c);
      GetSizeChangedEvent().RemoveAllListener(c);
      GetFrameChangedEvent()->RemoveAllListener(c);
    }
  }

  Orvel::GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return &mEvents; }
  // The X window now (0 without one).
  Window XId() const {
    auto* window = Orvel::GUI::PlatformGUIUtils::CastToWindow(GetNativeHandle());
    return window ? OrvelTest::XIdOf(window->GetId()) : 0;
  }

  Log log;
  int style;
  bool refuseOpen = false;

 protected:
  bool DoCreate(Orvel::GUI::WindowSystem::WindowHandle parent) override { return CreateNativeWindow(parent, style); }

 private:
  struct CEvents final : public Orvel::GUI::CNativeWidgetEventsHandler {
    CEvents(CRecordingWindow* owner, Log& log) : CNativeWidgetEventsHandler(owner), window(owner), lines(log) {}
    bool OnOpen(const Orvel::GUI::IWindowCreateEvent&) override {
      lines.push_back("OnOpen");
      return !window->refuseOpen;
    }
    void OnClose(const Orvel::GUI::IEvent&) override { lines.push_back("OnClose"); }
    CRecordingWindow* window;
    Log& lines;
  };

  CEvents mEvents;
  CLogCommand mUserClose, mClose, mDestroy, mSize, mFrame;
};

class CWindowServer : public testing::Test {
 protected:
  void SetUp() override {
    anchor = AnchorDisplay();
    if (!anchor) GTEST_SKIP() << "no X server";
    loop.BindToCurrentThread();
  }
  // Closed windows' X windows are freed at the next turn of the loop.
  void TearDown() override {
    CancelTimers();
    if (anchor) PumpFor(2);
  }

  // Pumps our side until done() or about three seconds.
  bool PumpUntil(const std::function<bool()>& done) { return OrvelTest::PumpUntil(anchor, loop, done, 600); }
  void PumpFor(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      XSync(anchor, False);
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 2);
    }
  }

  // Waits until the server has handled every request of ours (the anchor's queries see them then).
  void SyncOurs() {
    const auto& connection = Orvel::GUI::X11::CXLibraryConnection::Get().GetConnection();
    if (connection && connection->IsAlive()) XSync(connection->GetDisplay(), False);
  }

  // What a window manager sends when the user clicks the close button.
  void SendCloseRequest(Window window) { OrvelTest::SendCloseRequest(anchor, window); }

  // Runs call on the loop after milliseconds.
  void After(int milliseconds, std::function<void()> call) { scheduled.After(milliseconds, std::move(call)); }
  void CancelTimers() { scheduled.Cancel(); }

  Display* anchor = nullptr;
  Orvel::GUI::CRunLoop loop;
  CScheduledCalls scheduled{loop};
};

}  // namespace OrvelTest

// The frame window: a normal, titled window whose close button asks it to close.
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <vector>

#include "gui/window/CFrameWindow.h"
#include "tests/window/WindowSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DSize;
using OrvelTest::Log;

// Logs the close events and its events target's OnClose, as the recording window of the other tests.
class CLoggingFrame final : public CFrameWindow {
 public:
  // The log is declared ahead of the event handler and the two commands, so it exists before they
  // take references to it and is destroyed after them.
  CLoggingFrame() : mEvents(this, log), mUserClose(log, "user-close"), mClose(log, "close") {
    GetUserCloseEvent()->AddListener(&mUserClose);
    GetCloseEvent()->AddListener(&mClose);
  }
  // The two commands are members and are gone before the base class destructor runs, so they are
  // taken off the events here, while they still exist.
  ~CLoggingFrame() override {
    GetUserCloseEvent()->RemoveAllListener(&mUserClose);
    GetCloseEvent()->RemoveAllListener(&mClose);
  }
  IWidgetEventsTarget* GetWidgetEventsTarget() override { return &mEvents; }
  // Gives 0 while the frame has no native window, so the id has to be read after a successful
  // creation.
  Window XId() const {
    auto* window = PlatformGUIUtils::CastToWindow(GetNativeHandle());
    return window ? OrvelTest::XIdOf(window->GetId()) : 0;
  }
  Log log;

 private:
  struct CEvents final : public CNativeWidgetEventsHandler {
    CEvents(CLoggingFrame* owner, Log& log) : CNativeWidgetEventsHandler(owner), lines(log) {}
    void OnClose(const IEvent&) override { lines.push_back("OnClose"); }
    Log& lines;
  };
  CEvents mEvents;
  OrvelTest::CLogCommand mUserClose, mClose;
};

class FrameWindow : public OrvelTest::CWindowServer {
 protected:
  std::vector<long> Property(Window window, const char* name) { return OrvelTest::LongProperty(anchor, window, name); }
};

TEST_F(FrameWindow, IsANormalTitledWindowThatTheCloseButtonCloses) {
  CLoggingFrame frame;
  frame.SetTitle("Plug-In");
  frame.SetSize(C2DSize(200, 120));
  ASSERT_TRUE(frame.CreateWithParent(nullptr));
  const Window id = frame.XId();
  // The properties are read through anchor, not through the connection the frame writes on, so the
  // frame's requests have to reach the server first.
  SyncOurs();
  EXPECT_EQ(Property(id, "_NET_WM_WINDOW_TYPE"),
            std::vector<long>{static_cast<long>(XInternAtom(anchor, "_NET_WM_WINDOW_TYPE_NORMAL", False))});
  const std::vector<long> motif = Property(id, "_MOTIF_WM_HINTS");
  ASSERT_EQ(motif.size(), 5u);
  // The five values are flags, functions, decorations, input mode and status, so index 1 holds the
  // functions.
  EXPECT_EQ(motif[1], 1) << "every frame function, close included";
  EXPECT_EQ(Property(id, "WM_PROTOCOLS"),
            std::vector<long>{static_cast<long>(XInternAtom(anchor, "WM_DELETE_WINDOW", False))});
  EXPECT_STREQ(frame.GetTitle(), "Plug-In");
  SendCloseRequest(id);
  ASSERT_TRUE(PumpUntil([&] { return !frame.IsCreated(); }));
  // Both listeners run before the handler's OnClose. No opening entry appears because this handler
  // overrides OnClose alone.
  EXPECT_EQ(frame.log, (Log{"user-close", "close", "OnClose"}));
}

}  // namespace

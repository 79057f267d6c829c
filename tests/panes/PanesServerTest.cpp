// Tooltips and the drop-down dialog on a real server: rectangles registered with the window's
// manager, the hover timed by the run loop's clock, and the modal dialog answered by XTest input, the
// close box and the scripted responder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/CEventProvider.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "gui/light/CLightWidgets.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/native/CNativeHost.h"
#include "gui/panes/CDropDownDialog.h"
#include "gui/panes/CTooltipBase.h"
#include "gui/views/CViewNode.h"
#include "platform/responder/CScriptedResponder.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tests/panes/TooltipsTestAccess.h"
#include "tests/x11/ScheduledCalls.h"
#include "tests/x11/XServerSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

// The run loop reads its time from here, so the hover delay passes when a test raises now and not
// while it really waits. Values are nanoseconds; the start is one second.
class CFakeClock final : public IRunLoopClock {
 public:
  uint64_t NowNanoseconds() const override { return now; }
  uint64_t now = 1'000'000'000;
};

// A text that counts how often it is read.
class CCountingText final : public Orvel::Core::TIConstValue<const char*> {
 public:
  // The event is here because the interface asks for it. Tests assign to text directly and nothing
  // is raised, so a new text can reach a tip only by being read again.
  Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return mChanged; }
  // The pointer belongs to text and holds until that string is next changed.
  const char* GetValue() const override {
    ++reads;
    return text.c_str();
  }
  std::string text = "Gain of the band";
  mutable int reads = 0;

 private:
  mutable Orvel::Core::CEventProvider mChanged;
};

using OrvelTest::AsWindowId;
using OrvelTest::SendMotion;

// Joins a real X window to a run loop on the fake clock. Events travel through the server, while
// the test decides how much time the loop sees.
class TooltipServer : public ::testing::Test {
 protected:
  void SetUp() override {
    anchor = OrvelTest::AnchorDisplay();
    if (!anchor) GTEST_SKIP() << "no X server";
    loop.BindToCurrentThread();
    // The real pointer stays away: only the motions sent here count.
    OrvelTest::ParkPointer(anchor);
    host = OrvelTest::MapHostWindow(anchor, 300, 200);
  }
  void TearDown() override { OrvelTest::DestroyHostWindow(anchor, host); }
  void Pump() {
    // A motion goes to the server and comes back as an event, which may take several turns. XSync
    // waits until the server has handled what was sent, PumpGUI dispatches what arrived, and poll
    // without descriptors merely sleeps 2 ms. The fake clock stands still meanwhile.
    for (int i = 0; i < 5; ++i) {
      XSync(anchor, False);
      WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 2);
    }
  }
  // The pointer rests at point (the window's coordinates) for the hover delay.
  void Rest(Window window, int x, int y) {
    SendMotion(anchor, window, x, y);
    // Pumped before the clock moves, so that the hover starts at the old time. After 0.1 s no tip
    // may show yet; adding the whole delay then surely passes the limit.
    Pump();
    clock.now += 100'000'000;
    Pump();
    EXPECT_FALSE(Tooltips::TooltipsTestAccess::IsShowing()) << "not before the delay";
    clock.now += Tooltips::kHoverDelayNanoseconds;
    Pump();
  }

  Display* anchor = nullptr;
  Window host = 0;
  CFakeClock clock;
  // Declared after clock, whose address it holds, so that the loop is destroyed first.
  CRunLoop loop{&clock};
};

TEST_F(TooltipServer, RegisteredAgainOnResizeReadWhenShownNoneOffTheWidget) {
  CIsolationWidget content;
  content.SetSize(C2DSize(200, 100));
  ASSERT_TRUE(content.Create(AsWindowId(host)));
  CCustomWidget widget;
  widget.SetPosition(C2DPoint(10, 10));
  widget.SetSize(C2DSize(100, 20));
  ASSERT_TRUE(widget.Create(content));
  CCustomWidget other;
  other.SetPosition(C2DPoint(10, 50));
  other.SetSize(C2DSize(30, 30));
  ASSERT_TRUE(other.Create(content));
  auto* view = CViewNode::FromHandle(widget.GetNativeHandle());
  // Motions go to the window the content made for itself, not to the fixture's host, so their
  // coordinates count from the content's corner.
  const Window ours = OrvelTest::XIdOf(content.GetHostWindow()->GetWindowId());

  // Declared before the tip that reads it, so it outlives the tip.
  CCountingText text;
  Widgets::CTooltipBase tip(text);
  ASSERT_TRUE(tip.CreateInWidget(widget));
  EXPECT_NE(tip.GetTag(), -1);
  // The rectangle is in the widget's own coordinates: its position (10, 10) in the content does
  // not appear.
  EXPECT_EQ(Tooltips::TooltipsTestAccess::GetRects(view), std::vector<C2DRectangle>{C2DRectangle(0, 0, 100, 20)});
  const auto firstTag = tip.GetTag();
  widget.SetSize(C2DSize(120, 20));
  EXPECT_EQ(Tooltips::TooltipsTestAccess::GetRects(view), std::vector<C2DRectangle>{C2DRectangle(0, 0, 120, 20)});
  // A resize replaces the registration, so a tag kept from before it is stale.
  EXPECT_NE(tip.GetTag(), firstTag);
  EXPECT_EQ(text.reads, 0) << "nothing read before a tip shows";

  // (15, 15) in the window is (5, 5) in the widget, well inside.
  Rest(ours, 15, 15);
  EXPECT_TRUE(Tooltips::TooltipsTestAccess::IsShowing());
  EXPECT_EQ(Tooltips::TooltipsTestAccess::GetShownText(), text.text);
  EXPECT_EQ(text.reads, 1);
  SendMotion(anchor, ours, 10 + 120, 15);  // the right edge lies outside
  Pump();
  EXPECT_FALSE(Tooltips::TooltipsTestAccess::IsShowing());
  Rest(ours, 10 + 120, 15);
  // The widget covers the rows 10 to 29, so row 30 is the first one below it.
  Rest(ours, 15, 10 + 20);  // the bottom edge
  EXPECT_FALSE(Tooltips::TooltipsTestAccess::IsShowing());

  text.text = "Changed";
  widget.Show(false);
  Rest(ours, 15, 15);
  EXPECT_FALSE(Tooltips::TooltipsTestAccess::IsShowing()) << "a hidden widget shows none";
  widget.Show(true);
  Rest(ours, 16, 16);
  EXPECT_EQ(Tooltips::TooltipsTestAccess::GetShownText(), "Changed") << "the text of the moment";

  // Attached elsewhere: the first rectangle goes.
  ASSERT_TRUE(tip.CreateInWidget(other));
  EXPECT_TRUE(Tooltips::TooltipsTestAccess::GetRects(view).empty());
  // Moving the tip to another widget also closes the one that was showing for the old widget.
  EXPECT_FALSE(Tooltips::TooltipsTestAccess::IsShowing());
}

TEST_F(TooltipServer, ALightWidgetsRectangleLiesInItsHostClippedByItsParents) {
  CCountingText text;
  const auto make = [] {
    return new LightWidgets::CGraphicsLightWidget(new Orvel::Graphics::CColorDrawer({200, 200, 200}, true), 1);
  };
  std::unique_ptr<CLightWidget> loose(make());
  {
    Widgets::CTooltipBase tip(text);
    // Without a host there is no view to register a rectangle with, so the call fails and the tag
    // keeps its -1.
    EXPECT_FALSE(tip.CreateInLightWidget(*loose)) << "no host";
    EXPECT_EQ(tip.GetTag(), -1);
  }

  auto* root = make();
  root->SetSize(C2DSize(200, 150));
  auto* child = make();
  child->SetPosition(C2DPoint(20, 20));
  child->SetSize(C2DSize(40, 40));
  root->AddChild(child, 1);
  CLightWidgetAdapter adapter(root, 1);
  ASSERT_TRUE(adapter.Create(AsWindowId(host)));
  auto* view = CViewNode::FromHandle(adapter.GetNativeHandle());
  // Made after the widgets: it goes before them.
  Widgets::CTooltipBase tip(text);
  ASSERT_TRUE(tip.CreateInLightWidget(*child));
  // A light widget has no view of its own, so the rectangle is in the host's coordinates. It
  // covers 20 to 59 both ways: below, (59, 59) is still a hit and (60, 30) is not.
  EXPECT_EQ(Tooltips::TooltipsTestAccess::GetRects(view), std::vector<C2DRectangle>{C2DRectangle(20, 20, 40, 40)});
  std::string shown;
  const struct {
    C2DPoint point;
    bool shows;
  } kCases[] = {{{20, 20}, true}, {{59, 59}, true}, {{60, 30}, false}, {{30, 60}, false}, {{19, 30}, false}};
  for (const auto& c : kCases) EXPECT_EQ(tip.GetTooltipText(c.point, shown), c.shows) << c.point.x << "," << c.point.y;
  // Moved partly out of its parent: registered again, clipped.
  child->SetPosition(C2DPoint(180, 130));
  // The child now spans 180 to 220 by 130 to 170, but its parent ends at 200 by 150, which leaves
  // 20 by 20.
  EXPECT_EQ(Tooltips::TooltipsTestAccess::GetRects(view), std::vector<C2DRectangle>{C2DRectangle(180, 130, 20, 20)});
  child->Show(false);
  // The point lies inside the clipped rectangle, so hiding the child is the one reason for the
  // refusal.
  EXPECT_FALSE(tip.GetTooltipText(C2DPoint(185, 135), shown)) << "hidden";
}

// ShowModal does not return until the dialog is answered, so the input has to be scheduled
// beforehand and runs from the loop while the dialog is up. This loop keeps real time, unlike the
// tooltip fixture's.
class DialogServer : public ::testing::Test {
 protected:
  void SetUp() override {
    anchor = OrvelTest::AnchorDisplay();
    if (!anchor) GTEST_SKIP() << "no X server";
    if (!OrvelTest::HasXTest(anchor)) GTEST_SKIP() << "no XTest";
    loop.BindToCurrentThread();
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp too, and then there may be no display to talk to.
    if (!anchor) return;
    // Calls still waiting, such as the watchdog from Make, refer to dialogs that went with the
    // test's body, so they must not run any more.
    calls.Cancel();
    // The pointer is left where no other test's windows lie.
    XTestFakeMotionEvent(anchor, -1, 1, DisplayHeight(anchor, DefaultScreen(anchor)) - 2, 0);
    XSync(anchor, False);
  }

 public:
  void After(int milliseconds, std::function<void()> call) { calls.After(milliseconds, std::move(call)); }
  // Public because the case table calls it through a DialogServer reference, which would not let a
  // derived test class reach a protected member. The position is read at the moment of the click,
  // so the widget must be on screen by then.
  void ClickOn(IWidget& widget) {
    const C2DPoint at = widget.GetScreenPosition();
    const C2DSize size = widget.GetSize();
    OrvelTest::ClickAt(anchor, at.x + size.width / 2, at.y + size.height / 2);
  }
  // Gives 0 while the dialog has no native window.
  static Window XId(Dialogs::CDropDownDialog& dialog) {
    auto* window = PlatformGUIUtils::CastToWindow(dialog.GetNativeHandle());
    return window ? OrvelTest::XIdOf(window->GetId()) : 0;
  }
  // The items are added before the window exists; creating it fills the list and lays out the
  // controls. Call it once per dialog, since a second call would add the items again.
  void Make(Dialogs::CDropDownDialog& dialog) {
    dialog.SetTitle("Select");
    dialog.SetMessage("Please select the plug-in to insert:");
    for (const char* item : {"First", "Second", "Third"}) dialog.AddItem(item);
    ASSERT_TRUE(dialog.CreateNativeWindow(nullptr));
    // A watchdog: the dialog never outlives a broken test by long.
    After(5000, [&dialog] { dialog.Close(); });
  }

  Display* anchor = nullptr;
  CRunLoop loop;
  // Declared after loop, which it refers to, so that it is destroyed first.
  OrvelTest::CScheduledCalls calls{loop};
};

// Return answers as Ok does. The Cancel button refuses but still reports the selected item, while
// Escape and the close box report -1 whatever the list shows.
TEST_F(DialogServer, OkCancelEscapeAndTheCloseBoxGiveTheirResults) {
  const struct {
    const char* name;
    std::function<void(Dialogs::CDropDownDialog&, Display*, DialogServer&)> act;
    bool accepted;
    int index;
  } kCases[] = {
      {"Ok on item 2",
       [](auto& d, Display*, DialogServer& t) {
         d.GetList().SelectItem(2);
         t.ClickOn(d.GetOkButton());
       },
       true, 2},
      {"Cancel",
       [](auto& d, Display*, DialogServer& t) {
         d.GetList().SelectItem(1);
         t.ClickOn(d.GetCancelButton());
       },
       false, 1},
      {"Return on item 2",
       [](auto& d, Display* display, DialogServer&) {
         d.GetList().SelectItem(2);
         // Faked keys go to whichever window has the input focus, so the dialog is given it first.
         XSetInputFocus(display, XId(d), RevertToParent, CurrentTime);
         XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), True, 0);
         XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), False, 0);
         XSync(display, False);
       },
       true, 2},
      {"Escape",
       [](auto& d, Display* display, DialogServer&) {
         XSetInputFocus(display, XId(d), RevertToParent, CurrentTime);
         XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Escape), True, 0);
         XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Escape), False, 0);
         XSync(display, False);
       },
       false, -1},
      {"Close box",
       [](auto& d, Display* display, DialogServer&) {
         // Builds the message a window manager sends when the user presses the close box:
         // WM_PROTOCOLS in 32-bit format, with WM_DELETE_WINDOW as its first value.
         XEvent event{};
         event.xclient.type = ClientMessage;
         event.xclient.window = XId(d);
         event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
         event.xclient.format = 32;
         event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
         event.xclient.data.l[1] = CurrentTime;
         // With an empty event mask the server delivers the event to the client that created the
         // window.
         XSendEvent(display, XId(d), False, NoEventMask, &event);
         XSync(display, False);
       },
       false, -1},
  };
  for (const auto& c : kCases) {
    Dialogs::CDropDownDialog dialog;
    Make(dialog);
    After(300, [&] { c.act(dialog, anchor, *this); });
    // 99 is no possible answer, so a ShowModal that left index alone would be noticed.
    int index = 99;
    EXPECT_EQ(dialog.ShowModal(index), c.accepted) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
    // The watchdog holds a reference to this round's dialog. Left waiting, it could fire during a
    // later round, when that dialog no longer exists.
    calls.Cancel();
  }
}

TEST_F(DialogServer, OpenedAgainItAnswersOnce) {
  Dialogs::CDropDownDialog dialog;
  Make(dialog);
  After(200, [&] { ClickOn(dialog.GetCancelButton()); });
  int index = 99;
  EXPECT_FALSE(dialog.ShowModal(index));
  EXPECT_EQ(index, 0);
  // Only the window is made anew here. Make is not called again, and its first watchdog keeps
  // guarding the second opening.
  ASSERT_TRUE(dialog.CreateNativeWindow(nullptr));
  EXPECT_EQ(dialog.GetList().GetItemsCount(), 3) << "the items again, once";
  After(200, [&] {
    dialog.GetList().SelectItem(2);
    ClickOn(dialog.GetOkButton());
  });
  EXPECT_TRUE(dialog.ShowModal(index));
  EXPECT_EQ(index, 2) << "one answer, taken while the list still showed";
}

TEST_F(DialogServer, TheLayoutPutsTheButtonsRightUnderTheFullWidthList) {
  Dialogs::CDropDownDialog dialog;
  Make(dialog);
  // The dialog is never run in this test: creating the window has already placed the controls.
  const C2DRectangle list(dialog.GetList().GetPosition(), dialog.GetList().GetSize());
  const C2DRectangle ok(dialog.GetOkButton().GetPosition(), dialog.GetOkButton().GetSize());
  const C2DRectangle cancel(dialog.GetCancelButton().GetPosition(), dialog.GetCancelButton().GetSize());
  const C2DSize content = dialog.GetContent()->GetSize();
  EXPECT_EQ(list.x, 20);
  EXPECT_EQ(list.x + list.width, content.width - 20) << "full width";
  EXPECT_EQ(cancel.x + cancel.width, content.width - 20) << "right-aligned";
  // The layout keeps 20 points at both sides, 10 between the buttons and 10 below them.
  EXPECT_EQ(cancel.x - (ok.x + ok.width), 10);
  EXPECT_EQ(ok.y + ok.height, content.height - 10);
  EXPECT_GT(ok.y, list.y + list.height);
  EXPECT_EQ(dialog.GetList().GetItemsCount(), 3);
  EXPECT_EQ(dialog.GetList().GetSelectedIndex(), 0);
  // The list has the focus from the start, so the keyboard works on it without a click.
  EXPECT_TRUE(dialog.GetList().HasFocus());
  dialog.Close();
}

TEST_F(DialogServer, TheScriptedResponderAnswersToo) {
  CScriptedResponder responder;
  responder.Install();
  // The scripts queue their answers when called, not when the table is built; otherwise the first
  // dialog would find the answers of all three cases waiting.
  const struct {
    std::function<void()> script;
    bool accepted;
    int index;
  } kCases[] = {
      {[&] {
         // A dialog takes two answers, first one for the list and then one for the buttons, where
         // 0 is Ok and 1 is Cancel.
         responder.AnswerMenuItem(2);
         responder.AnswerButton(0);
       },
       true, 2},
      {[&] {
         // An empty path picks nothing, so the first item stays selected and Cancel reports index
         // 0.
         responder.AnswerMenuPath({});
         responder.AnswerButton(1);
       },
       false, 0},
      {[&] {
         responder.AnswerCancel();
         responder.AnswerCancel();
       },
       false, -1},
  };
  for (const auto& c : kCases) {
    Dialogs::CDropDownDialog dialog;
    Make(dialog);
    // Queued before ShowModal, which takes the answers while it runs.
    c.script();
    int index = 99;
    EXPECT_EQ(dialog.ShowModal(index), c.accepted);
    EXPECT_EQ(index, c.index);
    EXPECT_FALSE(dialog.IsCreated()) << "closed";
    // Both answers were used up, so none is left to answer the next case's dialog.
    EXPECT_EQ(responder.GetPendingCount(), 0);
  }
}

}  // namespace

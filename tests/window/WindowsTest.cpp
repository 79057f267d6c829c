// Top-level windows on a real server: window manager dress, opacity, every path that closes a window
// (with and without a modal run), input kept from other windows during a modal run, child windows,
// and the editor or the server going away under a modal window.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <memory>
#include <string>

#include "gui/light/CLightWidgets.h"
#include "gui/native/CNativeHost.h"
#include "platform/x11/CXLibraryConnection.h"
#include "tests/events/RecordingTargets.h"
#include "tests/views/ViewsSupport.h"
#include "tests/window/CWindowBaseTestAccess.h"
#include "tests/window/WindowSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
using OrvelTest::CRecordingWindow;
using OrvelTest::Log;

// A widget whose targets write down every call.
struct CRecordingWidget : public OrvelTest::CTestWidget {
  IMouseTarget* GetMouseTarget() override { return &mouse; }
  IKeyboardTarget* GetKeyboardTarget() override { return &keyboard; }
  OrvelTest::CRecordingMouse mouse;
  OrvelTest::CRecordingKeyboard keyboard;
};

// The calls without the pointer's tracking.
std::vector<std::string> Buttons(const std::vector<std::string>& calls) {
  // Keeps the order of the remaining calls, so a test can compare a whole click without depending
  // on how often the pointer entered, moved or left.
  std::vector<std::string> buttons;
  for (const std::string& call : calls)
    if (call != "Enter" && call != "Move" && call != "Leave") buttons.push_back(call);
  return buttons;
}

// Input is sent over the anchor's connection, while the windows under test live on the library's
// own. A sent event therefore has no effect until the loop is pumped, either by PumpUntil and
// PumpFor or by a modal run.
class Windows : public OrvelTest::CWindowServer {
 protected:
  std::vector<long> Property(Window window, const char* name) { return OrvelTest::LongProperty(anchor, window, name); }

  // With an empty event mask and no propagation, the server hands the event to the client that
  // created the window. The keycode is looked up from the keysym because keycodes depend on the
  // server's keyboard map. XSync makes sure the server has the event before the call returns.
  void SendKey(Window window, KeySym keysym, bool press) {
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = anchor;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(anchor);
    event.xkey.keycode = XKeysymToKeycode(anchor, keysym);
    event.xkey.same_screen = True;
    XSendEvent(anchor, window, False, NoEventMask, &event);
    XSync(anchor, False);
  }

  // The coordinates are relative to the window. The root coordinates and the time stay zero from
  // the initialiser, so a test should not rely on them.
  void SendButton(Window window, unsigned int button, bool press, int x, int y) {
    XEvent event{};
    event.xbutton.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.display = anchor;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(anchor);
    event.xbutton.button = button;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    XSendEvent(anchor, window, False, NoEventMask, &event);
    XSync(anchor, False);
  }

  // Makes a window of the style with a size, under parent.
  std::unique_ptr<CRecordingWindow> Make(int style = CWindowBase::kWindowStyle,
                                         WindowSystem::WindowHandle parent = nullptr) {
    // Size and position are requested before creation, so the native window starts with them. The
    // expectation does not stop the test: on failure the caller still gets the object, but without
    // a native window. A parent given here becomes the owner of the new window.
    auto window = std::make_unique<CRecordingWindow>(style);
    window->SetSize(C2DSize(160, 90));
    window->SetPosition(C2DPoint(40, 50));
    EXPECT_TRUE(window->CreateWithParent(parent));
    return window;
  }
};

TEST_F(Windows, StylesGiveTheirKindAndFrameButtons) {
  const Atom utility = XInternAtom(anchor, "_NET_WM_WINDOW_TYPE_UTILITY", False);
  const Atom normal = XInternAtom(anchor, "_NET_WM_WINDOW_TYPE_NORMAL", False);
  const struct {
    int style;
    Atom type;
    long functions;    // move 4, close 32, all 1
    long decorations;  // border 2 and title 8; 0: the window manager's own (every one)
  } rows[] = {{CWindowBase::kPanelStyle, utility, 4, 2 | 8},
              {CWindowBase::kClosablePanelStyle, utility, 4 | 32, 2 | 8},
              {CWindowBase::kWindowStyle, normal, 1, 0}};
  for (const auto& row : rows) {
    auto window = Make(row.style);
    const Window id = window->XId();
    // The properties are set over the library's connection and read over the anchor's. Without
    // this the read could reach the server before the writes.
    SyncOurs();
    EXPECT_EQ(Property(id, "_NET_WM_WINDOW_TYPE"), std::vector<long>{static_cast<long>(row.type)}) << row.style;
    const std::vector<long> motif = Property(id, "_MOTIF_WM_HINTS");
    // The five items are flags, functions, decorations, input mode and status. The size is
    // asserted because the next lines index into the vector.
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[1], row.functions) << row.style;
    // Bit 2 of the flags says that the decorations item counts. For kWindowStyle it has to be
    // clear: a set bit with decorations 0 would ask for a bare window instead of leaving the frame
    // to the window manager.
    EXPECT_EQ((motif[0] & 2) != 0, row.decorations != 0) << row.style;
    EXPECT_EQ(motif[2], row.decorations) << row.style;
    // With this protocol listed, a window manager sends a message when the user closes the window
    // instead of cutting off the whole client.
    EXPECT_EQ(Property(id, "WM_PROTOCOLS"),
              std::vector<long>{static_cast<long>(XInternAtom(anchor, "WM_DELETE_WINDOW", False))});
  }
}

TEST_F(Windows, OpacityIsClampedOnTheServerToo) {
  auto window = Make();
  window->SetOpacity(0.5f);
  // The server sees our requests in its own time: asked until they arrived.
  PumpUntil([&] { return !Property(window->XId(), "_NET_WM_WINDOW_OPACITY").empty(); });
  const std::vector<long> half = Property(window->XId(), "_NET_WM_WINDOW_OPACITY");
  ASSERT_EQ(half.size(), 1u);
  // Half of 0xFFFFFFFF is 2147483647.5 and 0x7FFFFFFF is 2147483647, so the tolerance of 2 covers
  // rounding either way. The mask is needed because Xlib returns 32-bit items as long, where the
  // upper half may be filled by sign extension.
  EXPECT_NEAR(static_cast<double>(static_cast<unsigned long>(half[0]) & 0xFFFFFFFFu), 0x7FFFFFFF, 2.0);
  window->SetOpacity(7.0f);
  // Fully opaque: no property.
  EXPECT_TRUE(PumpUntil([&] { return Property(window->XId(), "_NET_WM_WINDOW_OPACITY").empty(); }));
  EXPECT_EQ(window->GetOpacity(), 1.0f);
}

// Each row closes the modal window in another way and compares the complete log. Only the close
// button may add "user-close"; the other paths go straight to "close", and OnClose comes last in
// all of them.
TEST_F(Windows, EveryCloseEndsTheModalRunWithItsEvents) {
  enum EPath { kUser, kCode, kOwner, kEscape, kEscapeIgnored };
  const struct {
    EPath path;
    const char* name;
    Log expected;
  } rows[] = {
      {kUser, "close button", {"OnOpen", "user-close", "close", "OnClose"}},
      {kCode, "Close", {"OnOpen", "close", "OnClose"}},
      {kOwner, "owner closed", {"OnOpen", "close", "OnClose"}},
      {kEscape, "Escape with the flag", {"OnOpen", "close", "OnClose"}},
      {kEscapeIgnored, "Escape without the flag, then Close", {"OnOpen", "close", "OnClose"}},
  };
  for (const auto& row : rows) {
    auto owner = Make();
    auto window = Make(CWindowBase::kClosablePanelStyle, owner->GetNativeHandle());
    // The two Escape rows send the same keys, so this flag is the only thing that separates them.
    window->SetCloseOnEscape(row.path == kEscape);
    bool timedOut = false;
    bool openAfterEscape = false;
    // The action has to be scheduled before RunModal, which does not return until the window is
    // closed. The loop inside the run is what fires the timer.
    After(100, [&] {
      switch (row.path) {
        case kUser:
          SendCloseRequest(window->XId());
          break;
        case kCode:
          window->Close();
          break;
        case kOwner:
          owner->Close();
          break;
        case kEscape:
        case kEscapeIgnored:
          SendKey(window->XId(), XK_Escape, true);
          SendKey(window->XId(), XK_Escape, false);
          break;
      }
    });
    // Escape was sent at 100 ms, so by 400 ms a wrong close would have happened. The state is
    // noted first and then the window is closed in code, which gives the same log as the kCode
    // row.
    if (row.path == kEscapeIgnored) {
      After(400, [&] {
        openAfterEscape = window->IsCreated();
        window->Close();
      });
    }
    // Ends the run if the path under test fails to, so that the test reports a failure instead of
    // hanging.
    After(4000, [&] {
      timedOut = true;
      window->Close();
    });
    window->RunModal();
    EXPECT_FALSE(timedOut) << row.name;
    EXPECT_FALSE(window->IsCreated()) << row.name;
    EXPECT_FALSE(window->IsModal()) << row.name;
    EXPECT_EQ(window->log, row.expected) << row.name;
    if (row.path == kEscapeIgnored) {
      EXPECT_TRUE(openAfterEscape);
    }
    // Closing goes from the owner to the window it owns, not back: the owner is gone only in the
    // row that closed it.
    EXPECT_EQ(owner->IsCreated(), row.path != kOwner) << row.name;
    // The 4000 ms timer is still pending and refers to this row's window and timedOut, both of
    // which end with the loop body. It must be cancelled before then.
    CancelTimers();
    // One turn of the loop frees the X windows of the row before the next one makes its own.
    loop.Pump();
  }
}

TEST_F(Windows, DuringAModalRunOtherWindowsTakeNoInput) {
  auto other = Make();
  // SetContent with true hands the widget to the window, so the raw pointer is only good for
  // reading the calls while that window lives.
  auto* otherContent = new CRecordingWidget;
  otherContent->SetSize(C2DSize(160, 90));
  other->SetContent(otherContent, true);
  auto dialog = Make(CWindowBase::kPanelStyle, other->GetNativeHandle());
  auto* dialogContent = new CRecordingWidget;
  dialogContent->SetSize(C2DSize(160, 90));
  dialog->SetContent(dialogContent, true);

  After(50, [&] {
    // The click for the blocked window is sent first. Once the dialog has recorded its own click,
    // the earlier events have been delivered too, so an empty list for the other window means that
    // they were refused and not just late.
    SendButton(other->XId(), 1, true, 10, 10);
    SendButton(other->XId(), 1, false, 10, 10);
    SendButton(dialog->XId(), 1, true, 10, 10);
    SendButton(dialog->XId(), 1, false, 10, 10);
  });
  After(300, [&] { dialog->Close(); });
  dialog->RunModal();
  EXPECT_TRUE(Buttons(otherContent->mouse.calls).empty());
  // A press and a release at the same point give three calls, with the click reported after the
  // release.
  EXPECT_EQ(Buttons(dialogContent->mouse.calls), (std::vector<std::string>{"LeftDown", "LeftUp", "LeftClick"}));

  // After the run the other window takes input again.
  SendButton(other->XId(), 1, true, 10, 10);
  ASSERT_TRUE(PumpUntil([&] { return !Buttons(otherContent->mouse.calls).empty(); }));
}

TEST_F(Windows, AChildWindowMovesWithItsParentAnOwnedOneClosesWithIt) {
  auto parent = Make();
  auto child = Make(CWindowBase::kPanelStyle);
  auto owned = Make(CWindowBase::kPanelStyle);
  // The two relations are set up separately to show the difference: SetParentWindow with true ties
  // the position, while SetOwnerWindow ties only the lifetime and the stacking. Both make the
  // parent the owning window.
  child->SetParentWindow(parent->GetNativeHandle(), true);
  owned->SetOwnerWindow(parent->GetNativeHandle());
  EXPECT_EQ(CWindowBaseTestAccess::GetOwningWindow(*child), parent->GetNativeHandle());
  EXPECT_EQ(CWindowBaseTestAccess::GetOwningWindow(*owned), parent->GetNativeHandle());
  const C2DPoint before = child->GetPosition();
  const C2DPoint ownedBefore = owned->GetPosition();
  // With Make's position of (40, 50) and no window manager interfering, the child goes to (50, 55)
  // and the owned window stays at (40, 50).
  parent->Move(C2DVector(10, 5));
  EXPECT_EQ(child->GetPosition(), C2DPoint(before.x + 10, before.y + 5));
  EXPECT_EQ(owned->GetPosition(), ownedBefore);
  // Transient for the owner on the server.
  Window transient = 0;
  XGetTransientForHint(anchor, owned->XId(), &transient);
  EXPECT_EQ(transient, parent->XId());

  parent->Close();
  EXPECT_FALSE(owned->IsCreated());
  EXPECT_TRUE(child->IsCreated());
  // The surviving child has to drop its link, or it would keep the handle of a closed window.
  EXPECT_EQ(CWindowBaseTestAccess::GetOwningWindow(*child), nullptr);
}

TEST_F(Windows, AWindowOnTopKeepsWhatItOwnsAboveToo) {
  auto top = Make();
  // This comes before the owned window is made, so the test covers a window that takes over the
  // state from its owner at creation. The plain window shows that the state does not spread to
  // windows without that owner.
  top->ShowOnTop();
  auto owned = Make(CWindowBase::kPanelStyle, top->GetNativeHandle());
  auto plain = Make(CWindowBase::kPanelStyle);
  SyncOurs();
  const long above = static_cast<long>(XInternAtom(anchor, "_NET_WM_STATE_ABOVE", False));
  EXPECT_EQ(Property(top->XId(), "_NET_WM_STATE"), std::vector<long>{above});
  EXPECT_EQ(Property(owned->XId(), "_NET_WM_STATE"), std::vector<long>{above});
  EXPECT_TRUE(Property(plain->XId(), "_NET_WM_STATE").empty());
}

TEST_F(Windows, ShowOnTopNamesAHiddenWindowAboveOthersBeforeItIsShown) {
  auto window = Make();
  // A window manager reads this property when a window is mapped. For a hidden window the state
  // must therefore already be there when ShowOnTop maps it.
  window->Show(false);
  SyncOurs();
  window->ShowOnTop();
  const long above = static_cast<long>(XInternAtom(anchor, "_NET_WM_STATE_ABOVE", False));
  EXPECT_EQ(Property(window->XId(), "_NET_WM_STATE"), std::vector<long>{above});
  // IsViewable means that the window and all its ancestors are mapped. That can take several turns
  // when a window manager is involved, hence the wait.
  EXPECT_TRUE(PumpUntil([&] {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(anchor, window->XId(), &attributes) && attributes.map_state == IsViewable;
  })) << "shown";
}

TEST_F(Windows, AWindowsOwnerWindowIsTheWindowItBelongsToNeverItself) {
  auto parent = Make();
  auto owned = Make(CWindowBase::kPanelStyle, parent->GetNativeHandle());
  auto child = Make(CWindowBase::kPanelStyle);
  // A child made with SetParentWindow answers GetOwnerWindow the same way as a window created with
  // an owner, although it does not close with its parent.
  child->SetParentWindow(parent->GetNativeHandle(), true);
  auto plain = Make(CWindowBase::kPanelStyle);
  EXPECT_EQ(owned->GetOwnerWindow(), parent->GetNativeHandle());
  EXPECT_EQ(child->GetOwnerWindow(), parent->GetNativeHandle());
  EXPECT_EQ(plain->GetOwnerWindow(), nullptr);
  EXPECT_EQ(parent->GetOwnerWindow(), nullptr);
  owned->SetOwnerWindow(plain->GetNativeHandle());
  EXPECT_EQ(owned->GetOwnerWindow(), plain->GetNativeHandle()) << "a new owner replaces the old";
  parent->Close();
  // The child outlives its parent here, so the answer has to become null instead of a stale
  // handle.
  EXPECT_EQ(child->GetOwnerWindow(), nullptr);
}

TEST_F(Windows, CenteredOnTheFirstScreen) {
  auto window = Make();
  CenterWindow(*window);
  const int screen = DefaultScreen(anchor);
  // The numbers are the size given by Make. On a screen of 1280 x 1024 the window would go to
  // ((1280 - 160) / 2, (1024 - 90) / 2) = (560, 467).
  EXPECT_EQ(window->GetPosition(),
            C2DPoint((DisplayWidth(anchor, screen) - 160) / 2, (DisplayHeight(anchor, screen) - 90) / 2));
}

TEST_F(Windows, TheFocusEventFollowsTheKeyWindow) {
  auto first = Make();
  auto second = Make();
  // X refuses to focus a window that is not viewable, so both must be on the screen before
  // SetFocus is called.
  ASSERT_TRUE(PumpUntil([&] {
    XWindowAttributes a{}, b{};
    return XGetWindowAttributes(anchor, first->XId(), &a) && a.map_state == IsViewable &&
           XGetWindowAttributes(anchor, second->XId(), &b) && b.map_state == IsViewable;
  }));
  Log focus;
  OrvelTest::CLogCommand noted(focus, "focus");
  first->GetFocusEvent()->AddListener(&noted);
  first->SetFocus(true);
  ASSERT_TRUE(PumpUntil([&] { return focus.size() == 1; }));
  EXPECT_TRUE(first->HasFocus());
  second->SetFocus(true);
  // The listener is on the first window only. Its event fires when focus arrives and again when
  // focus leaves, which is why the count reaches 2 here; HasFocus tells the two apart.
  ASSERT_TRUE(PumpUntil([&] { return focus.size() == 2; }));
  EXPECT_FALSE(first->HasFocus());
  EXPECT_TRUE(second->HasFocus());
  // The command is destroyed before the window it listens to, so it has to be removed first.
  first->GetFocusEvent()->RemoveAllListener(&noted);
}

TEST_F(Windows, ResizingNotifiesFrameBeforeSize) {
  auto window = Make();
  // Drops the OnOpen entry from creation so that the log holds only the changes below.
  window->log.clear();
  window->SetSize(C2DSize(170, 95));
  window->SetPosition(C2DPoint(60, 70));
  // The new size gives "frame" and "size", the new position only "frame".
  EXPECT_EQ(window->log, (Log{"frame", "size", "frame"}));
  // A window manager resizing the window: the server reports it.
  window->log.clear();
  // The request comes from another client, so the window learns of it only through the server's
  // event while the loop is pumped. The log must match that of a resize in code.
  XResizeWindow(anchor, window->XId(), 180, 100);
  ASSERT_TRUE(PumpUntil([&] { return window->GetSize() == C2DSize(180, 100); }));
  EXPECT_EQ(window->log, (Log{"frame", "size"}));
}

TEST_F(Windows, TheEditorClosingUnderAModalWindowEndsTheRun) {
  const Window host = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 300, 200, 0, 0, 0);
  XMapWindow(anchor, host);
  XSync(anchor, False);
  // Held by pointer so that a timer can delete the editor while the modal run is still on the
  // stack.
  auto editor = std::make_unique<OrvelTest::CTestWidget>();
  editor->SetSize(C2DSize(300, 200));
  ASSERT_TRUE(editor->Create(Orvel::Core::MakeWindowId(host)));
  CRecordingWindow dialog(CWindowBase::kPanelStyle);
  dialog.SetSize(C2DSize(100, 60));
  ASSERT_TRUE(dialog.CreateInWidget(*editor));
  EXPECT_EQ(CWindowBaseTestAccess::GetOwningWindow(dialog), editor->GetOwnerWindow());
  EXPECT_EQ(dialog.GetOwnerWindow(), editor->GetOwnerWindow()) << "the dialog's owner is its parent's window";
  EXPECT_NE(dialog.GetOwnerWindow(), dialog.GetNativeHandle());
  bool timedOut = false;
  After(100, [&] { editor.reset(); });
  After(4000, [&] {
    timedOut = true;
    dialog.Close();
  });
  dialog.RunModal();
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(dialog.IsCreated());
  // There is no "user-close" because nobody pressed a button, but the dialog still gets its full
  // closing sequence when the editor goes.
  EXPECT_EQ(dialog.log, (Log{"OnOpen", "close", "OnClose"}));
  XDestroyWindow(anchor, host);
}

TEST_F(Windows, AWindowMadeInALightWidgetSitsOverItOnTheScreen) {
  const Window host = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 20, 30, 300, 200, 0, 0, 0);
  XMapWindow(anchor, host);
  XSync(anchor, False);
  OrvelTest::CTestWidget editor;
  editor.SetSize(C2DSize(300, 200));
  ASSERT_TRUE(editor.Create(Orvel::Core::MakeWindowId(host)));
  LightWidgets::CBitmapLightWidget light;
  light.SetPosition(C2DPoint(40, 50));
  CRecordingWindow dialog(CWindowBase::kPanelStyle);
  dialog.SetSize(C2DSize(80, 40));
  // Without a host there is no native window to own the dialog. The failed call must leave the
  // dialog usable, since the same object is created further down.
  EXPECT_FALSE(dialog.CreateInLightWidget(light));  // no host yet
  light.SetHost(&editor, nullptr);
  ASSERT_TRUE(dialog.CreateInLightWidget(light));
  const C2DPoint screen = editor.GetScreenPosition();
  // A light widget has no X window, so its place is worked out from its host. With the editor at
  // (20, 30) on the screen the dialog goes to (60, 80).
  EXPECT_EQ(dialog.GetPosition(), C2DPoint(screen.x + 40, screen.y + 50));
  EXPECT_EQ(CWindowBaseTestAccess::GetOwningWindow(dialog), editor.GetOwnerWindow());
  // Closed from the inside out: destroying the host first would make the server destroy the
  // editor's X window along with it.
  dialog.Close();
  editor.Destroy();
  XDestroyWindow(anchor, host);
}

TEST_F(Windows, AWindowDeletedDuringItsModalRunEndsIt) {
  auto window = Make();
  // The unique_ptr is emptied during the run, so the call goes through a plain pointer. After
  // RunModal that pointer is dangling and must not be used.
  CRecordingWindow* raw = window.get();
  After(100, [&] { window.reset(); });
  bool timedOut = false;
  // This timer may only set the flag, because there is no window left for it to close. It is still
  // pending when the test body ends; TearDown cancels it before pumping.
  After(4000, [&] { timedOut = true; });
  raw->RunModal();  // returns without touching the deleted object
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(window, nullptr);
}

TEST_F(Windows, ARefusedOpenLeavesNoWindowAndEventsForClosedOnesAreIgnored) {
  CRecordingWindow refused;
  refused.refuseOpen = true;
  refused.SetSize(C2DSize(50, 40));
  EXPECT_FALSE(refused.CreateWithParent(nullptr));
  EXPECT_FALSE(refused.IsCreated());
  // The refusal comes after the native window was made, so the window still goes through its
  // normal closing sequence.
  EXPECT_EQ(refused.log, (Log{"OnOpen", "close", "OnClose"}));

  auto window = Make();
  auto* content = new CRecordingWidget;
  content->SetSize(C2DSize(160, 90));
  window->SetContent(content, true);
  // Taken before Close, because XId returns 0 once the native window is gone.
  const Window id = window->XId();
  window->Close();
  window->log.clear();
  // Until the loop frees it the X window still exists: what reaches it changes nothing.
  SendCloseRequest(id);
  SendButton(id, 1, true, 10, 10);
  SendButton(id, 1, false, 10, 10);
  SendKey(id, XK_Escape, true);
  XResizeWindow(anchor, id, 20, 20);
  PumpFor(5);
  EXPECT_TRUE(window->log.empty());
  EXPECT_TRUE(Buttons(content->mouse.calls).empty());
  EXPECT_FALSE(window->IsCreated());
  EXPECT_FALSE(OrvelTest::IsTopLevel(anchor, id));
  // The content is kept and shown again by the next window.
  EXPECT_TRUE(window->CreateWithParent(nullptr));
  EXPECT_TRUE(content->IsCreated());
  // The resize to 20 x 20 sent to the closed window must not have changed the stored size.
  EXPECT_EQ(window->GetSize(), C2DSize(160, 90));
}

TEST(WindowsLostServer, AModalRunEndsWhenTheServerGoes) {
  if (!OrvelTest::AnchorDisplay()) GTEST_SKIP() << "no X server";
  X11::CXLibraryConnection& library = X11::CXLibraryConnection::Get();
  // The display name matters only when a connection is opened. If one already exists, the window
  // would not go to the private server and the test would prove nothing.
  if (library.GetConnection()) GTEST_SKIP() << "the library's connection is in use";
  OrvelTest::CPrivateXServer server;
  if (!server.IsRunning()) GTEST_SKIP() << "Xvfb cannot be started";
  CRunLoop loop;
  library.SetDisplayName(server.GetName().c_str());
  CRecordingWindow window;
  window.SetSize(C2DSize(100, 60));
  const bool created = window.CreateWithParent(nullptr);
  // Reset before the assertion, so that a failure here cannot leave later tests pointing at the
  // private server.
  library.SetDisplayName(nullptr);
  ASSERT_TRUE(created);
  OrvelTest::CCallCommand kill([&] { server.Kill(); });
  loop.AddTimer(loop.Now() + 100000000u, 0, &kill);
  bool timedOut = false;
  OrvelTest::CCallCommand timeout([&] {
    timedOut = true;
    window.Close();
  });
  // Due fifty times later than the kill, so it fires only if losing the server did not end the
  // run.
  loop.AddTimer(loop.Now() + 5000000000u, 0, &timeout);
  window.RunModal();
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(window.IsCreated());
  loop.Pump();
}

}  // namespace

// Controls under a real X server: XTest clicks through a native widget's window, and keys through a
// top-level window whose key handling hands what nothing took to the default button and the focus
// order.
#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <memory>

#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/CBitmap.h"
#include "gui/controls/CDefaultButtonManager.h"
#include "gui/controls/KeyViewLoop.h"
#include "gui/native/CNativeHost.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXInputReader.h"
#include "platform/x11/CXNativeEvent.h"
#include "platform/x11/CXWindow.h"
#include "tests/stdcontrols/ControlsSupport.h"
#include "tests/x11/XTestServer.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace OrvelTest {
namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Widgets::CButton;

// Shared by the pointer and key tests: they wait with PumpUntil for what must arrive, and with
// Settle for what must not.
class ControlsServer : public CXTestServer {
 protected:
  // Pumps a while, for what must not arrive.
  void Settle() {
    // Forty rounds of 5 ms give a stray event at least 200 ms to show up. XSync waits until the
    // server has handled the requests sent so far, and False keeps the queued events for the pump
    // instead of discarding them.
    for (int i = 0; i < 40; ++i) {
      XSync(display, False);
      WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 5);
    }
  }
  bool Viewable(Window window) { return OrvelTest::WindowViewable(display, window); }
  // A left click at a root position; later clicks wait out the double-click interval.
  void Click(int x, int y) {
    poll(nullptr, 0, static_cast<int>(X11::CClickCounter::kInterval) + 50);
    ClickAt(display, x, y);
  }
};

// Controls in the window of a native widget made inside a test "host" window.
class PointerClicks : public ControlsServer {
 protected:
  // A skip in the base SetUp only returns from that function, so it has to be checked before the
  // display is used.
  void SetUp() override {
    ControlsServer::SetUp();
    if (IsSkipped()) return;
    host = MapOverrideHost(display, kLeft, kTop, 300, 200);
    content.SetSize(C2DSize(300, 200));
    ASSERT_TRUE(content.Create(AsWindowId(host)));
    // A window is viewable only when it and all its ancestors are mapped. A click sent earlier
    // would go to whatever lies under the pointer at that moment.
    ASSERT_TRUE(PumpUntil([&] { return Viewable(OrvelTest::XIdOf(content.GetHostWindow()->GetWindowId())); }));
  }
  void TearDown() override {
    // The widget's window is inside the host, and X destroys children along with their parent, so
    // the widget has to let go of its window first.
    content.Destroy();
    DestroyHostWindow(display, host);
  }

  // Root position of the host window. Tests add it to a point in the content to get the root
  // coordinates that a click needs.
  static constexpr int kLeft = 40;
  static constexpr int kTop = 30;
  Window host = 0;
  CCustomWidget content;
};

TEST_F(PointerClicks, ARealClickAndClickFireTheSameClickEventOnceEach) {
  CButton button;
  button.SetPosition(C2DPoint(20, 20));
  ASSERT_TRUE(button.Create(content));
  button.SetTitle("OK");
  Log log;
  CLogCommand onClick(&log, "click");
  button.GetClickEvent()->AddListener(&onClick);
  // The content point (60, 32) is (40, 12) in the button, which sits at (20, 20). The later click
  // at x 150 is 130 from the button's left edge, past its default width of 80.
  Click(kLeft + 60, kTop + 32);
  ASSERT_TRUE(PumpUntil([&] { return !log.empty(); }));
  // Waiting for the first entry would miss a second one that arrives late, so the count is taken
  // after settling.
  Settle();
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(button.HasFocus()) << "the press gave it the focus";
  button.Click();
  EXPECT_EQ(log.size(), 2u);
  Click(kLeft + 150, kTop + 32);  // beside it
  Settle();
  EXPECT_EQ(log.size(), 2u);
  // The command is declared after the button and dies before it, so it must not stay in the
  // button's event.
  button.GetClickEvent()->RemoveAllListener(&onClick);
}

TEST_F(PointerClicks, ACheckBoxClickRunsTheHandlerThenTheEventWithTheNewState) {
  Log log;
  CTestCheckBox box(&log);
  box.SetSize(C2DSize(100, 18));
  box.SetPosition(C2DPoint(20, 80));
  ASSERT_TRUE(box.Create(content));
  box.SetTitle("Check");
  Click(kLeft + 30, kTop + 89);
  // One click logs two entries, the handler's and the event's, so the waits are for 2 and then 4.
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
  Click(kLeft + 80, kTop + 89);  // on the title
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 4; }));
  EXPECT_EQ(log, (Log{"handler:1", "event:1", "handler:0", "event:0"}));
  box.SetChecked(true);
  Settle();
  EXPECT_EQ(log.size(), 4u) << "SetChecked is silent";
  EXPECT_TRUE(box.IsChecked());
}

// A top-level window of ours holding a tree of views, with the key handling of a dialog: keys go to
// the focused view through the native dispatcher, and what nothing took goes to the default button,
// then to the focus order.
class CDialogWindow final : public X11::IXWindowPainter {
 public:
  bool Open(const C2DRectangle& rect) {
    window = X11::CXWindow::Create(0, rect, "CControlsTest", this);
    if (!window) return false;
    // The root view is sized and tied to the window before the content is created under it, so the
    // content finds a finished parent.
    root.SetFrame(C2DRectangle(C2DPoint(), rect.GetSize()));
    root.SetHost(window.get());
    content.SetSize(rect.GetSize());
    return content.Create(&root);
  }
  ~CDialogWindow() override {
    // The members are still alive here. The content leaves the tree and the root leaves the window
    // before the window itself is destroyed.
    content.Destroy();
    root.SetHost(nullptr);
  }
  void Paint(X11::CXWindow& w, const C2DRectangle& area) override {
    // The bitmap is set up over the window's own pixels at 32 bits, so painting the tree fills the
    // window's buffer.
    Orvel::Graphics::CBitmap target(Orvel::Graphics::CreateBitmapContextForData(w.GetPixels(), w.GetSize(), 32));
    PaintViewTree(&root, target, area);
  }
  void OnXEvent(X11::CXWindow&, const XEvent& event) override {
    if (event.type != KeyPress && event.type != KeyRelease) return;
    X11::CXNativeEvent native(event);
    const CInputMessage message = reader.Read(event, &native);
    // Stays true when no view has the focus, so Return reaches the default button even before the
    // first Tab.
    bool unhandled = true;
    if (CViewNode* focus = root.GetFirstResponder())
      if (auto* widget = dynamic_cast<CWidget*>(focus->GetWidget()))
        unhandled = DispatchInput(message, state, *widget->GetMouseTarget(), *widget->GetKeyboardTarget());
    // Key releases go to the focused widget too, but end here. Otherwise one keystroke would act
    // on the default button or the focus twice.
    if (!unhandled || message.kind != EInputKind::kKeyDown) return;
    const CKeyEvent key(message);
    // The default button is asked first, and the focus order gets only what it turns down.
    if (!manager.HandleKeyDown(key, &root)) KeyViewLoop::HandleKeyDown(key, &root);
  }

  // Declared first and therefore destroyed last, after the views that refer to it.
  std::unique_ptr<X11::CXWindow> window;
  CViewNode root;
  CCustomWidget content;
  CDefaultButtonManager manager;
  X11::CXInputReader reader;
  // Dispatching takes this by reference for each message, so it lives as long as the window and
  // not just for one event.
  CInputState state;
};

TEST_F(ControlsServer, ReturnPressesTheDefaultButtonAndTabMovesTheFocus) {
  CDialogWindow dialog;
  ASSERT_TRUE(dialog.Open(C2DRectangle(60, 60, 300, 120)));
  Log log;
  CButton cancel;
  CButton ok;
  CTestCheckBox box(&log);
  CLogCommand onCancel(&log, "cancel");
  CLogCommand onOk(&log, "ok");
  cancel.SetPosition(C2DPoint(20, 80));
  ok.SetPosition(C2DPoint(200, 80));
  box.SetPosition(C2DPoint(20, 20));
  ASSERT_TRUE(cancel.Create(dialog.content));
  ASSERT_TRUE(ok.Create(dialog.content));
  ASSERT_TRUE(box.Create(dialog.content));
  cancel.GetClickEvent()->AddListener(&onCancel);
  ok.GetClickEvent()->AddListener(&onOk);
  dialog.manager.SetDefaultButton(&cancel);
  // Replaces cancel as the default, so the first Return must log "ok" alone.
  dialog.manager.SetDefaultButton(&ok);
  dialog.window->Show(true);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(OrvelTest::XIdOf(dialog.window->GetId())); }));
  dialog.window->MakeKey();
  // Keys sent through the server go to the window that holds the keyboard focus, so nothing may be
  // typed before this window has it.
  ASSERT_TRUE(PumpUntil([&] { return dialog.window->IsKey(); }));

  Key(XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return !log.empty(); }));
  EXPECT_EQ(log, (Log{"ok"}));
  Key(XK_Tab);
  ASSERT_TRUE(PumpUntil([&] { return cancel.HasFocus(); })) << "tree order: cancel, ok, the box";
  EXPECT_EQ(dialog.manager.GetDefaultButton(), &cancel) << "the focus took the default role along";
  Key(XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
  EXPECT_EQ(log.back(), "cancel");
  Key(XK_Tab);
  ASSERT_TRUE(PumpUntil([&] { return ok.HasFocus(); }));
  Key(XK_Tab);
  ASSERT_TRUE(PumpUntil([&] { return box.HasFocus(); }));
  Key(XK_Tab);
  ASSERT_TRUE(PumpUntil([&] { return cancel.HasFocus(); })) << "wraps";
  Key(XK_Tab, true);
  ASSERT_TRUE(PumpUntil([&] { return box.HasFocus(); })) << "Shift-Tab goes back";
  Key(XK_space);
  // Space adds the handler's and the event's entry to the two already logged, which makes four.
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 4; }));
  EXPECT_EQ(log, (Log{"ok", "cancel", "handler:1", "event:1"})) << "Space clicks the focused box";
  // The buttons are declared after the dialog and destroyed before it, so the manager must drop
  // its pointer to the default button first.
  dialog.manager.Clear();
  cancel.GetClickEvent()->RemoveAllListener(&onCancel);
  ok.GetClickEvent()->RemoveAllListener(&onOk);
}

}  // namespace
}  // namespace OrvelTest

// The editable string viewer in a real window: a click opens the string's dialog at the pointer, typing writes
// the string per keystroke, a click elsewhere closes it, and a second click on the field leaves one dialog open.
#include <gtest/gtest.h>
#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "datamodel/objects/CCaptureString.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/window/CWindow.h"
#include "platform/windowing/CGuiPump.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/widgets/ParamWidgetsSupport.h"
#include "tests/x11/XTestServer.h"
#include "widgets/CGUIStringViewer.h"
#include "widgets/CGUISysStringFineEditDialog.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace OrvelTest {
namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DSize;
using Orvel::DataModel::GUIWidgets::CGUIStringEditableViewer;

class CPeripheryWindow final : public Orvel::GUI::CWindow {
 protected:
  bool DoCreate(Orvel::GUI::WindowSystem::WindowHandle parent) override { return CreateWindow(parent); }
};

class StringViewerServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    if (IsSkipped()) return;
    ParkPointer(display);
    text.GetInfo().SetName("Preset Name");
    text.GetInfo().SetDefaultText("Untitled");
    text.SetValue("My sound");
    field.GetTextDrawer().SetFitToText(false);
    field.SetSize(C2DSize(160, 24));
    content.SetSize(C2DSize(300, 200));
    owner.SetContent(&content, false);
    owner.SetPosition(C2DPoint(100, 100));
    ASSERT_TRUE(owner.CreateWithParent(nullptr));
    adapter.SetPosition(C2DPoint(20, 30));
    ASSERT_TRUE(adapter.Create(content));
    otherContent.SetSize(C2DSize(100, 100));
    other.SetContent(&otherContent, false);
    other.SetPosition(C2DPoint(600, 100));
    ASSERT_TRUE(other.CreateWithParent(nullptr));
    owner.SetFocus(true);
    ASSERT_TRUE(PumpUntil([&] { return owner.HasFocus(); }));
  }
  void TearDown() override {
    if (display == nullptr) return;
    if (owner.IsCreated()) owner.Close();
    if (other.IsCreated()) other.Close();
    Settle(4);
    owner.SetContent(nullptr, false);
    other.SetContent(nullptr, false);
  }
  void Settle(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
      XSync(display, False);
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 5);
    }
  }
  // The field's point on the screen.
  C2DPoint OnScreen(C2DPoint point) {
    const C2DPoint origin = field.GetScreenPosition();
    return C2DPoint(origin.x + point.x, origin.y + point.y);
  }
  void ClickField(C2DPoint point) {
    const C2DPoint screen = OnScreen(point);
    ClickAt(display, screen.x, screen.y);
  }
  bool DialogOpen() { return field.GetDialog() != nullptr && field.GetDialog()->IsCreated(); }
  void Type(const std::string& typed) {
    for (char c : typed) TapKey(display, static_cast<KeySym>(c));
    Settle(4);
  }
  int ShownTitled(const std::string& name) { return ViewableWindowsTitled(display, name); }

  Orvel::DataModel::Objects::CCaptureString text;
  CGUIStringEditableViewer field{text, false};
  Orvel::GUI::CCustomWidget content;
  Orvel::GUI::CLightWidgetAdapter adapter{&field, 0};
  CPeripheryWindow owner;
  Orvel::GUI::CCustomWidget otherContent;
  CPeripheryWindow other;
};

TEST_F(StringViewerServer, AClickOpensTheDialogAtThePointerTypingWritesAndAClickElsewhereCloses) {
  CStringObserver observer(text);
  EventCounter begun(text.GetCaptureBegunEvent());
  EventCounter ended(text.GetCaptureEndedEvent());
  ClickField(C2DPoint(40, 12));
  ASSERT_TRUE(PumpUntil([&] { return DialogOpen() && field.GetDialog()->GetEditBox().HasFocus(); }));
  EXPECT_EQ(field.GetDialog()->GetPosition(), OnScreen(C2DPoint(40, 12)));
  EXPECT_EQ(ShownTitled("Preset Name"), 1);
  EXPECT_EQ(begun.Count(), 1);

  Type("ab");
  EXPECT_EQ(observer.seen, (std::vector<std::string>{"a", "ab"})) << "one write per keystroke";
  EXPECT_TRUE(text.IsCaptured());

  // A click on another window, which a window manager then focuses (the test's server runs none).
  ClickAt(display, 650, 150);
  other.SetFocus(true);
  ASSERT_TRUE(PumpUntil([&] { return !DialogOpen(); }));
  EXPECT_STREQ(text.GetValue(), "ab");
  EXPECT_EQ(ended.Count(), 1);
  EXPECT_FALSE(text.IsCaptured());
  EXPECT_EQ(ShownTitled("Preset Name"), 0);
}

TEST_F(StringViewerServer, ASecondClickLeavesOneDialogOpen) {
  EventCounter begun(text.GetCaptureBegunEvent());
  EventCounter ended(text.GetCaptureEndedEvent());
  ClickField(C2DPoint(100, 12));
  ASSERT_TRUE(PumpUntil([&] { return DialogOpen() && field.GetDialog()->GetEditBox().HasFocus(); }));
  // Left of the first dialog, far enough from the first click to be a click of its own; a window manager
  // focuses the field's window on the press (the test's server runs none), so the first dialog posts its close; the
  // second must outlive it.
  const C2DPoint second = OnScreen(C2DPoint(4, 4));
  XTestFakeMotionEvent(display, -1, second.x, second.y, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XSync(display, False);
  owner.SetFocus(true);
  Settle(2);
  XTestFakeButtonEvent(display, 1, False, 0);
  XSync(display, False);
  ASSERT_TRUE(
      PumpUntil([&] { return begun.Count() == 2 && DialogOpen() && field.GetDialog()->GetEditBox().HasFocus(); }));
  Settle(10);
  EXPECT_TRUE(DialogOpen()) << "the first dialog's close does not reach the second";
  EXPECT_EQ(ShownTitled("Preset Name"), 1);
  EXPECT_EQ(begun.Count(), 2);
  EXPECT_EQ(ended.Count(), 1);
  TapKey(display, XK_Escape);
  ASSERT_TRUE(PumpUntil([&] { return !DialogOpen(); }));
  EXPECT_STREQ(text.GetValue(), "My sound");
  EXPECT_EQ(ended.Count(), 2);
}

TEST_F(StringViewerServer, ARightPressPutsTheDefaultTextBack) {
  const C2DPoint screen = OnScreen(C2DPoint(10, 10));
  ClickButtonAt(display, screen.x, screen.y, 3);
  ASSERT_TRUE(PumpUntil([&] { return std::string(text.GetValue()) == "Untitled"; }));
  EXPECT_FALSE(text.IsCaptured());
  EXPECT_EQ(field.GetDialog(), nullptr);
}

}  // namespace
}  // namespace OrvelTest

// Keys in a real window of ours: what no widget takes goes to the window's default button, then to
// the focus order, then to the window's own keys (Escape).
#include <gtest/gtest.h>
#include <poll.h>

#include <functional>

#include "gui/controls/CDefaultButtonManager.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/window/CWindow.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXLibraryConnection.h"
#include "tests/stdcontrols/ControlsSupport.h"
#include "tests/x11/XTestServer.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace OrvelTest {
namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Widgets::CButton;

class CPanel final : public CWindow {
 protected:
  bool DoCreate(WindowSystem::WindowHandle parent) override { return CreatePanel(parent); }
};

class WindowKeys : public CXTestServer {
 protected:
  bool PumpUntil(const std::function<bool()>& done) { return OrvelTest::PumpUntil(display, loop, done, 600); }
};

TEST_F(WindowKeys, ReturnPressesTheDefaultChosenBeforeTheWindowTabMovesTheFocusEscapeStillCloses) {
  // The buttons are made and the default chosen in a tree no window shows yet.
  CViewNode loose(C2DRectangle(0, 0, 300, 120));
  CCustomWidget content;
  content.SetSize(C2DSize(300, 120));
  ASSERT_TRUE(content.Create(&loose));
  Log log;
  CButton cancel;
  CButton ok;
  CLogCommand onCancel(&log, "cancel");
  CLogCommand onOk(&log, "ok");
  cancel.SetPosition(C2DPoint(20, 80));
  ok.SetPosition(C2DPoint(200, 80));
  ASSERT_TRUE(cancel.Create(content));
  ASSERT_TRUE(ok.Create(content));
  cancel.GetClickEvent()->AddListener(&onCancel);
  ok.GetClickEvent()->AddListener(&onOk);

  CPanel window;
  window.GetDefaultButtonManager()->SetDefaultButton(&cancel);
  window.GetDefaultButtonManager()->SetDefaultButton(&ok);
  window.SetContent(&content, false);
  window.SetCloseOnEscape(true);
  window.SetPosition(C2DPoint(80, 80));
  ASSERT_TRUE(window.CreateWithParent(nullptr));
  EXPECT_EQ(CButton::GetWindowDefault(window.GetContentView()), &ok) << "re-applied once in the window";
  window.SetFocus(true);
  ASSERT_TRUE(PumpUntil([&] { return window.HasFocus(); }));

  Key(XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return !log.empty(); }));
  EXPECT_EQ(log, (Log{"ok"}));
  Key(XK_Tab);
  ASSERT_TRUE(PumpUntil([&] { return cancel.HasFocus(); }));
  EXPECT_EQ(CButton::GetWindowDefault(window.GetContentView()), &cancel) << "the focus took the role along";
  Key(XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
  EXPECT_EQ(log.back(), "cancel");
  Key(XK_Tab, true);
  ASSERT_TRUE(PumpUntil([&] { return ok.HasFocus(); })) << "Shift-Tab wraps back";
  Key(XK_Escape);
  ASSERT_TRUE(PumpUntil([&] { return !window.IsCreated(); })) << "Escape reaches the window";
  EXPECT_EQ(log.size(), 2u);
  cancel.GetClickEvent()->RemoveAllListener(&onCancel);
  ok.GetClickEvent()->RemoveAllListener(&onOk);
}

}  // namespace
}  // namespace OrvelTest

// The hosted editor's window, with an editor that counts what it is asked.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

#include "core/events/CEventProvider.h"
#include "dsp/info/CFilterProductInfo.h"
#include "pluginhost/ui/CPluginEditorWindow.h"
#include "tests/support/HostedWindows.h"
#include "tests/window/WindowSupport.h"

namespace {

using Orvel::Audio::PluginHost::CPluginEditorWindow;
using Orvel::Core::C2DSize;
using OrvelTest::DescendsFrom;

// A fake editor that counts its calls and keeps what it saw at Open. Open and Close change its
// size through Resize, so the window hears of both through the size event, as it would from a
// hosted plug-in.
class CCountingEditor : public Orvel::Audio::Plugin::IPluginEditor {
 public:
  bool Open(Orvel::Core::WindowId parent) override {
    ++opens;
    this->parent = static_cast<Window>(Orvel::Core::GetWindowIdValue(parent));
    // Read during the call, since the title shown while loading is replaced by the time SetEditor
    // returns.
    titleAtOpen = window != nullptr ? window->GetTitle() : "";
    Resize(openSize);
    return true;
  }
  void Close() override {
    ++closes;
    Resize(C2DSize(0, 0));
  }
  void Idle() override { ++idles; }
  C2DSize GetSize() const override { return size; }
  Orvel::Core::IEventProvider& GetSizeChangedEvent() override { return sizeChanged; }
  void Resize(const C2DSize& newSize) {
    // Stored before the event is raised, because listeners read the new size back through GetSize.
    size = newSize;
    sizeChanged.Notify();
  }

  CPluginEditorWindow* window = nullptr;
  C2DSize openSize{400, 300};
  C2DSize size{0, 0};
  Orvel::Core::CEventProvider sizeChanged;
  int opens = 0, closes = 0, idles = 0;
  Window parent = 0;
  std::string titleAtOpen;
};

class EditorWindow : public OrvelTest::CWindowServer {};

TEST_F(EditorWindow, OpensTheEditorInABareChildAndTitlesItself) {
  CCountingEditor editor;
  CCountingEditor other;
  // Declared after the editors, so it is destroyed first and can still call them while it closes.
  CPluginEditorWindow window;
  editor.window = &window;
  window.SetTitlePrefix("EQ: ");
  EXPECT_STREQ(window.GetTitle(), "EQ: ");
  const Orvel::Audio::DSP::CFilterProductInfo info("Vendor", "Gain", "1", "", "", 1);
  ASSERT_TRUE(window.SetEditor(&editor, &info, nullptr));
  EXPECT_EQ(editor.titleAtOpen, "Loading...");
  EXPECT_STREQ(window.GetTitle(), "EQ: Gain");
  ASSERT_NE(window.GetEditorView(), nullptr);
  // The editor gets the id of the child view and not that of the frame; the frame is checked below
  // to be an ancestor of it.
  EXPECT_EQ(editor.parent, OrvelTest::XIdOf(window.GetEditorView()->GetId()));
  SyncOurs();
  auto* frame = Orvel::GUI::PlatformGUIUtils::CastToWindow(window.GetNativeHandle());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(DescendsFrom(anchor, editor.parent, OrvelTest::XIdOf(frame->GetId())));
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(anchor, editor.parent, &attributes));
  EXPECT_EQ(attributes.width, 400);
  EXPECT_EQ(attributes.height, 300);
  EXPECT_EQ(window.GetSize(), C2DSize(400, 300));

  // Without product information the plug-in is "Plug-In".
  ASSERT_TRUE(window.SetEditor(&other, nullptr, nullptr));
  EXPECT_STREQ(window.GetTitle(), "EQ: Plug-In");
  EXPECT_GE(editor.closes, 1);
  // The replaced editor's resizes no longer reach the window.
  editor.Resize(C2DSize(222, 111));
  EXPECT_EQ(window.GetSize(), C2DSize(400, 300));
  // An empty size leaves the window at 400 by 300; the next real size is followed again.
  other.Resize(C2DSize(0, 0));
  EXPECT_EQ(window.GetSize(), C2DSize(400, 300));
  other.Resize(C2DSize(500, 200));
  EXPECT_EQ(window.GetSize(), C2DSize(500, 200));
  window.SetEditor(nullptr, nullptr, nullptr);
}

TEST_F(EditorWindow, IdleCallsRunOnlyWhileTheWindowIsOpen) {
  // The editor belongs to its plug-in, which outlives the window.
  CCountingEditor editor;
  CPluginEditorWindow window;
  ASSERT_TRUE(window.SetEditor(&editor, nullptr, nullptr));
  // Idle calls come while events are pumped, so the test waits for a count and not for a fixed
  // time.
  ASSERT_TRUE(PumpUntil([&] { return editor.idles >= 3; }));
  window.Close();
  // Closed once by the window and once by its close event; a closed editor ignores the second.
  EXPECT_GE(editor.closes, 1);
  EXPECT_EQ(window.GetEditorView(), nullptr);
  const int idles = editor.idles;
  PumpFor(60);
  EXPECT_EQ(editor.idles, idles);
  // Closing kept the editor assigned: creating the window again opens the same editor a second
  // time, and its idle calls resume.
  ASSERT_TRUE(window.CreateWithParent(nullptr));
  EXPECT_EQ(editor.opens, 2);
  ASSERT_TRUE(PumpUntil([&] { return editor.idles >= idles + 3; }));
}

TEST_F(EditorWindow, EditorRectanglesStayWithinTheToolkitLimits) {
  // Both sides are held within 1 to 4096: -20 by -4 becomes 1 by 1, and 32767 by 32767 becomes
  // 4096 by 4096. X11 refuses windows with a zero side, hence the lower bound.
  const struct {
    C2DSize asked, window;
  } cases[] = {{{0, 0}, {1, 1}}, {{-20, -4}, {1, 1}}, {{32767, 32767}, {4096, 4096}}};
  for (const auto& c : cases) {
    CCountingEditor editor;
    CPluginEditorWindow window;
    editor.openSize = c.asked;
    ASSERT_TRUE(window.SetEditor(&editor, nullptr, nullptr));
    ASSERT_NE(window.GetEditorView(), nullptr);
    EXPECT_EQ(window.GetEditorView()->GetSize(), c.window);
    // Empty and negative sizes are checked on the child view alone, as the window itself doesn't
    // follow an empty size.
    if (c.asked.width > 0) {
      EXPECT_EQ(window.GetSize(), c.window);
    }
  }
}

}  // namespace

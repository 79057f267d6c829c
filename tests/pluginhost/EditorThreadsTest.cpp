// A hosted editor that asks for its sizes from a thread of its own, shown in the hosted editor's window under a
// real server: our windows change only on their own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "pluginhost/CVSTPluginAdapter.h"
#include "pluginhost/ui/CPluginEditorWindow.h"
#include "tests/pluginhost/TestPlugins.h"
#include "tests/support/CallCommand.h"
#include "tests/window/WindowSupport.h"

namespace {

using Orvel::Audio::PluginHost::CPluginEditorWindow;
using Orvel::Core::C2DSize;

class EditorThreads : public OrvelTest::CWindowServer {};

TEST_F(EditorThreads, SizesAskedFromThePluginsThreadResizeOurWindowsOnTheirOwnThread) {
  const std::thread::id ours = std::this_thread::get_id();
  std::atomic<int> changes{0};
  std::atomic<int> changesElsewhere{0};
  // Made before the plug-in, so that it outlives the editor's event.
  OrvelTest::CCallCommand listener([&] {
    ++changes;
    if (std::this_thread::get_id() != ours) ++changesElsewhere;
  });
  PluginHostTest::FreshProbe("sizethread");
  auto plugin = PluginHostTest::Load("sizethread");
  ASSERT_TRUE(plugin);
  TestPlugin::Probe& probe = PluginHostTest::ProbeOf("sizethread");
  Orvel::Audio::Plugin::IPluginEditor* editor = plugin->GetEditor();
  ASSERT_NE(editor, nullptr);
  editor->GetSizeChangedEvent().AddListener(&listener);
  const C2DSize last(TestPlugin::kThreadLastWidth, TestPlugin::kThreadLastHeight);
  // Twice: a window opened again follows the new thread's requests too.
  for (int round = 0; round < 2; ++round) {
    CPluginEditorWindow window;
    ASSERT_TRUE(window.SetEditor(editor, &plugin->GetInfo(), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return probe.sizeThreadDone.load() && editor->GetSize() == last; }))
        << "round " << round << ": the last size asked never arrived";
    PumpFor(2);
    EXPECT_EQ(window.GetSize(), last) << round;
    ASSERT_NE(window.GetEditorView(), nullptr);
    EXPECT_EQ(window.GetEditorView()->GetSize(), last) << round;
    window.Close();
    EXPECT_EQ(editor->GetSize(), C2DSize(0, 0)) << round;
  }
  EXPECT_GT(changes.load(), 2);
  EXPECT_EQ(changesElsewhere.load(), 0) << "of " << changes.load() << " size changes";
}

}  // namespace

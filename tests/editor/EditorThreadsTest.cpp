// The editor open on this thread while a host thread loads states and changes presets: every suspension and
// resumption of the skin model and every name change reaches the GUI thread, in order (also under
// ThreadSanitizer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/editor/EditorDataPaths.h"
#include "tests/support/StubPresetsManager.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

#include "tests/x11/XServerSupport.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;

TEST(EditorThreads, StateLoadsAndPresetChangesFromAHostThreadReachTheGUIThreadInOrder) {
  Display* display = AnchorDisplay();
  if (!display) GTEST_SKIP() << "no X server";
  char pattern[] = "/tmp/orvel-editor-threads-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string skin = folder + "/default.xml";
  std::ofstream(skin) << "<SKIN background_color='#3366CC' width='120' height='80'></SKIN>";
  CDefaultSkinPath data(skin);
  CStubPresetsManager presets;
  Orvel::Audio::Plugin::CGUIConnections connections;
  connections.dataPath = &data;
  connections.presetsManager = &presets;
  const Window host = MapHostWindow(display, 200, 150);
  constexpr int kLoads = 200;
  constexpr size_t kSwitches = 2 * static_cast<size_t>(kLoads);
  {
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    Orvel::AppEngine::ISkinModel& model = editor.GetSkinWindow().GetSkinData().GetSkinModel();
    const std::thread::id gui = std::this_thread::get_id();
    std::vector<bool> seen;
    std::atomic<int> elsewhere{0};
    EventCounter switched(*model.GetEnableChangedEvent(), [&] {
      seen.push_back(model.IsEnabled());
      if (std::this_thread::get_id() != gui) ++elsewhere;
    });
    std::vector<std::string> names;
    EventCounter renamed(editor.GetPresetNameChangedEvent(), [&] {
      names.emplace_back(editor.GetPresetName());
      if (std::this_thread::get_id() != gui) ++elsewhere;
    });
    std::atomic<bool> done{false};
    std::thread hostThread([&] {
      for (int i = 0; i < kLoads; ++i) {
        editor.BeginStateLoad();
        if (i % 50 == 49) presets.Change("P" + std::to_string(i / 50));
        editor.EndStateLoad();
      }
      done = true;
    });
    // The GUI thread pumps all the while, as the host's idle calls do.
    const auto finished = [&] { return done && seen.size() == kSwitches && !names.empty() && names.back() == "P3"; };
    for (int round = 0; round < 4000 && !finished(); ++round) {
      editor.Idle();
      usleep(1000);
    }
    hostThread.join();
    ASSERT_EQ(seen.size(), kSwitches);
    for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], i % 2 == 1) << i;
    EXPECT_TRUE(model.IsEnabled());
    EXPECT_EQ(elsewhere, 0);
    // The poller coalesces changes within a tick: the last name always arrives, each at most once.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "P3");
    EXPECT_LE(names.size(), 4u);
    editor.Close();
  }
  DestroyHostWindow(display, host);
  std::remove(skin.c_str());
  rmdir(folder.c_str());
}

}  // namespace
}  // namespace OrvelTest

// A hosted plug-in whose own thread, started in effOpen and stopped in effClose, asks for sizes, automates its
// parameters and reads the time without pause, while state loads load and unload it under the skin's action with
// its editor shown: the adapter is whole before the thread reaches it, no callback outlives what it uses, and the
// parameters' listeners hear the thread's reports on the GUI thread only. Also run under ThreadSanitizer.
#include <dlfcn.h>

#include <atomic>
#include <thread>

#include "tests/pluginhost/LoadPluginActionFixture.h"
#include "tests/support/CallCommand.h"

namespace HostedActionTest {

TEST_F(LoadPluginAction, APluginsOwnThreadIsSafeFromItsFirstCallbackToItsLast) {
  const fs::path copy = root / "home" / ".vst" / "Own.so";
  fs::copy_file(PluginPath("ownthread"), copy);
  Make();
  const std::thread::id gui = std::this_thread::get_id();
  std::atomic<int> heard{0};
  std::atomic<int> heardElsewhere{0};
  OrvelTest::CCallCommand listener([&] {
    ++heard;
    if (std::this_thread::get_id() != gui) ++heardElsewhere;
  });
  TestPlugin::Probe* probe = nullptr;
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    property.SetValue(*Restored("Own"));
    ASSERT_NE(action->GetLoadedPlugin(), nullptr);
    if (probe == nullptr) {
      void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD);
      ASSERT_NE(library, nullptr);
      probe = reinterpret_cast<TestPlugin::GetProbeProc>(dlsym(library, "TestPluginGetProbe"))();
    }
    Core::IEventProvider& changed = Hosted(0).GetValueChangedEvent();
    changed.AddListener(&listener);
    action->ShowEditor(true, true);
    ASSERT_NE(action->GetEditorWindow(), nullptr);
    const int rounds = probe->ownThreadRounds.load();
    const int heardBefore = heard.load();
    EXPECT_TRUE(PumpUntil([&] {
      invoker.Run();
      return probe->ownThreadRounds.load() > rounds + 200 && heard.load() > heardBefore;
    })) << "the plug-in's reports never reached the GUI thread";
    changed.RemoveAllListener(&listener);
    // A state that names no plug-in unloads this one while its thread still calls back.
    property.SetValue(*Restored(""));
    EXPECT_EQ(action->GetLoadedPlugin(), nullptr);
    EXPECT_EQ(action->GetEditorWindow(), nullptr);
  }
  EXPECT_EQ(heardElsewhere.load(), 0) << "of " << heard.load() << " reports heard";
  EXPECT_GT(probe->ownThreadTimes.load(), 0) << "the time asked once the adapter was whole";
}

}  // namespace HostedActionTest

/*
 * Checks how the VST host finds, lists, loads and describes plugins, using small test plugins
 * built in variants such as "basic" or "shell". Each variant has a probe that records the calls
 * made into it. FreshProbe has to come before the call under test, so that the recorded trace and
 * entry counts belong to that case alone. The tests then compare returned lists, plugin info and
 * parameters with the calls recorded in the order they were made. The last test leaves the plugins
 * aside and checks folder lookup through HOME and VST_PATH.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pluginhost/VSTHost.h"
#include "tests/pluginhost/TestPlugins.h"

namespace {

using Orvel::Audio::VSTHost::ListVSTPlugins;
using Orvel::Audio::VSTHost::LoadVSTPlugin;
using Orvel::Audio::VSTHost::VSTHostCallback;
using PluginHostTest::AdapterOf;
using PluginHostTest::CountCalls;
using PluginHostTest::DispatcherTrace;
using PluginHostTest::FreshProbe;
using PluginHostTest::Load;
using PluginHostTest::PluginPath;

// Flattens a list to one string so that a single comparison covers count, order, identifiers and
// names. Two shell entries give "101:Sub 101;102:Sub 102;".
std::string Listing(const Orvel::Audio::VSTHost::VSTPluginList& list) {
  std::string text;
  for (const auto& entry : list) text += std::to_string(entry.id) + ":" + entry.name.GetText() + ";";
  return text;
}

TEST(ListVSTPlugins, ListsOrdinaryAndShellPlugins) {
  // Trace numbers are dispatcher opcodes: 35 asks the plug category, 0 opens, 70 asks a shell for
  // its next sub-plugin and 1 closes. An ordinary plugin is opened and listed under identifier 0.
  // The shell with three sub-plugins gets four 70s, because only the fourth answer tells the host
  // that there are no more.
  const struct {
    const char* variant;
    const char* listing;
    // The shell's entries come without opening it.
    const char* trace;
  } cases[] = {
      {"basic", "0:basic;", "35 0 1"},
      {"mainonly", "0:mainonly;", "35 0 1"},
      {"shell", "101:Sub 101;102:Sub 102;103:Sub 103;", "35 70 70 70 70 1"},
      {"emptyshell", "", "35 70 1"},
  };
  for (const auto& c : cases) {
    auto& probe = FreshProbe(c.variant);
    EXPECT_EQ(Listing(ListVSTPlugins(PluginPath(c.variant).c_str())), c.listing) << c.variant;
    EXPECT_EQ(DispatcherTrace(probe), c.trace) << c.variant;
    // Listing asks for no particular sub-plugin, so the entry call must see 0 as the current
    // identifier, even for a shell.
    EXPECT_EQ(probe.entryShellId, 0) << c.variant;
  }
}

TEST(ListVSTPlugins, AnEndlessShellIsCutOff) {
  auto& probe = FreshProbe("endlessshell");
  const auto list = ListVSTPlugins(PluginPath("endlessshell").c_str());
  // This shell never reports an end, so the cap alone stops the loop. The single effClose shows
  // that stopping early still goes through the normal closing step.
  EXPECT_EQ(static_cast<int>(list.size()), Orvel::Audio::VSTHost::kMaxShellPlugins);
  EXPECT_EQ(CountCalls(probe, Vst::effClose), 1);
}

TEST(ListVSTPlugins, NothingLoadableListsNothing) {
  // Covers a relative path, a file that doesn't exist and a folder that exists but is no library.
  // All of them must give an empty list.
  for (const char* path : {"", "relative/basic.so", "/nonexistent/basic.so", ORVEL_TEST_PLUGINS_DIR}) {
    EXPECT_TRUE(ListVSTPlugins(path).empty()) << path;
  }
  EXPECT_TRUE(ListVSTPlugins(nullptr).empty());
}

// Refused before any call: the effect is not even closed.
TEST(LoadVSTPlugin, UnacceptableEffectsAreRefusedBeforeAnyCall) {
  for (const char* variant : {"badmagic", "noeffect", "nodispatcher", "hugeinputs", "hugeparams"}) {
    auto& probe = FreshProbe(variant);
    EXPECT_EQ(Load(variant), nullptr) << variant;
    EXPECT_TRUE(ListVSTPlugins(PluginPath(variant).c_str()).empty()) << variant;
    // The entry function ran twice since FreshProbe, once for Load and once for ListVSTPlugins.
    // The effect is therefore judged on what the entry returned, with no dispatcher call made to
    // it.
    EXPECT_EQ(CountCalls(probe, TestPlugin::kCallEntry), 2) << variant;
    EXPECT_EQ(DispatcherTrace(probe), "") << variant;
  }
}

TEST(LoadVSTPlugin, OpensDescribesAndClosesTheEffect) {
  auto& probe = FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  // Taken while the plugin is alive, since the adapter can't be reached after the reset below. The
  // last check reads the effect through this pointer.
  Vst::AEffect* effect = AdapterOf(*plugin).GetEffect();
  EXPECT_EQ(probe.calls[1].opcode, Vst::effOpen);
  // reserved1 carries the adapter's address, which links the effect back to its host object. It
  // must be zero again once the plugin is destroyed, or the effect would keep a dangling pointer.
  EXPECT_EQ(effect->reserved1, reinterpret_cast<intptr_t>(&AdapterOf(*plugin)));
  EXPECT_STREQ(plugin->GetInfo().GetName(), "Test Plugin");
  EXPECT_STREQ(plugin->GetInfo().GetVendor(), "Test Vendor");
  EXPECT_STREQ(plugin->GetInfo().GetCopyright(), "Test Vendor");
  EXPECT_STREQ(plugin->GetInfo().GetDescription(), "Test Product");
  EXPECT_NE(plugin->GetEditor(), nullptr);
  ASSERT_EQ(plugin->GetPresets().GetCount(), 2);
  EXPECT_STREQ(plugin->GetPresets().Get(1).GetName(), "Program 1");
  EXPECT_TRUE(plugin->GetPresets().Get(1).Load());
  // Asks the effect itself which program is current. Loading preset 1 must have switched the
  // plugin to program 1, not just changed state on the host side.
  EXPECT_EQ(effect->dispatcher(effect, Vst::effGetProgram, 0, 0, nullptr, 0.0f), 1);
  EXPECT_EQ(Orvel::Audio::VSTHost::GetUniqueID(*plugin), 0x54506C67);
  EXPECT_EQ(plugin->GetProcessor().GetProcessInfo().GetInputs().GetCount(), 2);
  plugin.reset();
  EXPECT_EQ(probe.calls[probe.callCount - 1].opcode, Vst::effClose);
  EXPECT_EQ(effect->reserved1, 0);
}

TEST(LoadVSTPlugin, LoadsThroughMain) {
  FreshProbe("mainonly");
  EXPECT_NE(Load("mainonly"), nullptr);
}

TEST(LoadVSTPlugin, AShellGivesTheWantedSubPlugin) {
  auto& probe = FreshProbe("shell");
  auto plugin = Load("shell", 102);
  ASSERT_TRUE(plugin);
  EXPECT_EQ(probe.entryShellId, 102);
  EXPECT_EQ(Orvel::Audio::VSTHost::GetUniqueID(*plugin), 102);
  // Once the load is over, the host must answer 0 again. A leftover 102 would be handed to the
  // next entry call that asks for the current identifier.
  EXPECT_EQ(VSTHostCallback(nullptr, Vst::audioMasterCurrentId, 0, 0, nullptr, 0.0f), 0);
}

// Loads on several threads at once: each shell entry call reads the identifier meant for it.
TEST(LoadVSTPlugin, ConcurrentShellLoadsGetTheirOwnSubPlugin) {
  // Reset once, before any thread starts, because all the loads share this probe.
  FreshProbe("shell");
  constexpr int kThreads = 6;
  std::vector<std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin>> plugins(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Six threads ask for three identifiers, each wanted twice: t = 1 and t = 4 both ask for 102.
    // The vector already has its full size and each thread writes only its own slot, so no lock is
    // needed. Results are read after every join.
    threads.emplace_back([&plugins, t] { plugins[static_cast<size_t>(t)] = Load("shell", 101 + t % 3); });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_TRUE(plugins[static_cast<size_t>(t)]) << t;
    EXPECT_EQ(Orvel::Audio::VSTHost::GetUniqueID(*plugins[static_cast<size_t>(t)]), 101 + t % 3) << t;
  }
}

TEST(LoadVSTPlugin, CategoriesFollowThePlugCategoryAndTheSynthFlag) {
  // Pairs each variant with the host category expected for it. The mapping isn't numeric order:
  // category0 gives 9 and category3 gives 0. The synth variant ends in 7, the same as category2.
  const struct {
    const char* variant;
    int category;
  } cases[] = {{"category0", 9}, {"basic", 2},      {"category2", 7},  {"category3", 0},
               {"category4", 1}, {"category11", 8}, {"category5", 10}, {"synth", 7}};
  for (const auto& c : cases) {
    FreshProbe(c.variant);
    auto plugin = Load(c.variant);
    ASSERT_TRUE(plugin) << c.variant;
    EXPECT_EQ(plugin->GetInfo().GetCategory(), c.category) << c.variant;
  }
}

TEST(LoadVSTPlugin, NegativeCountsReadAsZero) {
  FreshProbe("negativeinputs");
  auto plugin = Load("negativeinputs");
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->GetProcessor().GetProcessInfo().GetInputs().GetCount(), 0);
  // The outputs keep their count of 2, so a negative input count is corrected on its own without
  // spoiling the other side.
  EXPECT_EQ(plugin->GetProcessor().GetProcessInfo().GetOutputs().GetCount(), 2);
}

// What every parameter costs is bounded before the first one is made: a count past the cap is refused before
// any call, and each name and unit keeps at most its cap.
TEST(LoadVSTPlugin, ParameterCountsAndTextsAreCappedAtTheirLimits) {
  using Orvel::Audio::VSTHost::kMaxParams;
  using Orvel::Audio::VSTHost::kMaxParamTextLength;
  // The first two rows sit on either side of the parameter cap: kMaxParams itself loads, one more
  // is refused. A nameLength of 0 means that the row doesn't check texts.
  const struct {
    const char* variant;
    int params;  // -1: refused
    size_t nameLength;
  } cases[] = {
      {"params8192", kMaxParams, 0},
      {"params8193", -1, 0},
      {"names255", 3, static_cast<size_t>(kMaxParamTextLength)},
      {"longnames", 3, static_cast<size_t>(kMaxParamTextLength)},
  };
  for (const auto& c : cases) {
    auto& probe = FreshProbe(c.variant);
    auto plugin = Load(c.variant);
    // Stops the test if acceptance differs from the table, so the null branch below is reached
    // only by rows marked -1.
    ASSERT_EQ(plugin != nullptr, c.params >= 0) << c.variant;
    if (plugin == nullptr) {
      EXPECT_EQ(DispatcherTrace(probe), "") << c.variant;
      continue;
    }
    EXPECT_EQ(plugin->GetProcessor().GetParams().GetCount(), c.params) << c.variant;
    if (c.nameLength == 0) continue;
    const auto& info = plugin->GetProcessor().GetParams().Get(0).GetInfo();
    EXPECT_EQ(std::string(info.GetName()), std::string(c.nameLength, 'x')) << c.variant;
    EXPECT_EQ(std::string(info.GetUnit()), std::string(c.nameLength, 'x')) << c.variant;
  }
}

TEST(LoadVSTPlugin, UnterminatedTextsAreCutAtTheBuffersEnd) {
  FreshProbe("longnames");
  auto plugin = Load("longnames");
  ASSERT_TRUE(plugin);
  // The plugin's own texts and its preset names may be 300 characters long, a larger limit than
  // the one for parameter names and units.
  const std::string expected(300, 'x');
  EXPECT_EQ(plugin->GetInfo().GetName(), expected);
  EXPECT_EQ(plugin->GetInfo().GetVendor(), expected);
  EXPECT_EQ(plugin->GetInfo().GetDescription(), expected);
  EXPECT_EQ(plugin->GetPresets().Get(0).GetName(), expected);
  // Every parameter keeps its name and unit: those are cut shorter.
  const auto& info = plugin->GetProcessor().GetParams().Get(0).GetInfo();
  EXPECT_EQ(info.GetName(), expected.substr(0, Orvel::Audio::VSTHost::kMaxParamTextLength));
  EXPECT_EQ(info.GetUnit(), expected.substr(0, Orvel::Audio::VSTHost::kMaxParamTextLength));
  // ToText allocates the array and hands it over, so the caller frees it with delete[].
  char* text = nullptr;
  info.GetValueToText()->ToText(text, 0.25);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), expected);
  delete[] text;
  // The listed name is the file's, not the 300-character name that the effect reports.
  EXPECT_EQ(Listing(ListVSTPlugins(PluginPath("longnames").c_str())), "0:longnames;");
}

TEST(LoadVSTPluginDeathTest, AFaultInsideThePluginEndsTheProcessInThatCall) {
  // The threadsafe style re-executes the test binary for the child, so the crash happens in a
  // fresh process. The expected message is matched against the child's stderr.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(LoadVSTPlugin(PluginPath("crashopen").c_str(), 0), "crashing inside effOpen");
}

TEST(VSTPluginsFolders, UserFolderExtensionAndSearchPath) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(std::string(Orvel::Audio::VSTHost::GetDefaultVSTPluginsFolder().GetText()), std::string(home) + "/.vst");
  EXPECT_STREQ(Orvel::Audio::VSTHost::GetVSTPluginExtension(), "so");

  const std::string dir = ORVEL_TEST_PLUGINS_DIR;
  const std::string user = std::string(home) + "/.vst";
  // The folder must exist before the lookup, since missing entries are skipped. The result isn't
  // checked because the folder may already be there; realpath below fails if it couldn't be made.
  mkdir(user.c_str(), 0700);
  const char* saved = std::getenv("VST_PATH");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer serves
  // only to tell an unset variable from a set one.
  const std::string savedPath = saved != nullptr ? saved : "";
  // Relative and missing entries are skipped; one folder named twice is listed once.
  const std::string path = "relative:/nonexistent::" + dir + ":" + dir + "/../plugins/:" + user;
  setenv("VST_PATH", path.c_str(), 1);
  const auto folders = Orvel::Audio::VSTHost::GetVSTPluginsFolders();
  // Restored before the next assertions, because a failing ASSERT returns at once and would leave
  // the changed path to later tests.
  if (saved != nullptr) {
    setenv("VST_PATH", savedPath.c_str(), 1);
  } else {
    unsetenv("VST_PATH");
  }
  char real[PATH_MAX];
  ASSERT_NE(realpath(dir.c_str(), real), nullptr);
  char realUser[PATH_MAX];
  ASSERT_NE(realpath(user.c_str(), realUser), nullptr);
  // The order counts: VST_PATH folders come first, as resolved paths. /usr/lib/vst isn't in the
  // path set above, so the lookup adds it itself, last, and only where that folder exists.
  std::vector<std::string> expected = {real, realUser};
  struct stat st {};
  if (stat("/usr/lib/vst", &st) == 0 && S_ISDIR(st.st_mode)) {
    ASSERT_NE(realpath("/usr/lib/vst", real), nullptr);
    expected.emplace_back(real);
  }
  std::vector<std::string> actual;
  for (const auto& folder : folders) actual.emplace_back(folder.GetText());
  EXPECT_EQ(actual, expected);
}

}  // namespace

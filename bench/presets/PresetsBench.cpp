// A user presets folder of 2,500 or 20,000 presets (half of them in a sub-folder): what one instantiation of the
// Stereo build costs, and what the editor's presets menu costs to build on each opening, with the folder unchanged
// and with a preset added before each opening.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "gui/menu/CMenu.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "tests/presets/CAudioPluginPresetsTestAccess.h"
#include "tests/presets/FakePresetsHost.h"
#include "tools/vst-render/HostedEffect.h"

namespace {

void RemoveTree(const std::string& path) {
  nftw(
      path.c_str(), [](const char* p, const struct stat*, int, FTW*) { return std::remove(p); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

void Touch(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
}

// Fills folder with count empty presets, every second one in "Sub", and dates the folders an hour back so that a
// scan trusts their stamps at once (as it does for any folder not changed in the last seconds).
void FillPresets(const std::string& folder, int count) {
  RemoveTree(folder);
  mkdir(folder.c_str(), 0700);
  const std::string sub = folder + "/Sub";
  mkdir(sub.c_str(), 0700);
  for (int i = 0; i < count; ++i) Touch((i % 2 == 0 ? folder : sub) + "/Preset " + std::to_string(i) + ".preset");
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  utimensat(AT_FDCWD, sub.c_str(), times, 0);
  utimensat(AT_FDCWD, folder.c_str(), times, 0);
}

// HOME for the whole run: the plug-in finds its documents folder there.
const std::string& Home() {
  static const std::string home = [] {
    char pattern[] = "/tmp/bench-presets-XXXXXX";
    const char* made = mkdtemp(pattern);
    setenv("HOME", made != nullptr ? made : "/tmp", 1);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return home;
}

// The Stereo build's user presets folder, as the plug-in made it under HOME.
std::string UserPresetsFolder() {
  static std::string found;
  if (!found.empty()) return found;
  struct Search {
    static int Visit(const char* path, const struct stat* info, int kind, FTW*) {
      const std::string p = path;
      if (kind == FTW_D && p.size() > 8 && p.compare(p.size() - 8, 8, "/Presets") == 0) {
        found = p;
        return 1;
      }
      return 0;
    }
  };
  nftw((Home() + "/Documents").c_str(), &Search::Visit, 16, FTW_PHYS);
  return found;
}

void Instantiate(benchmark::State& state) {
  Home();
  // Keeps the library loaded, as a host does between instantiations; the first one makes the folders.
  VstRender::HostedEffect resident;
  if (!resident.Load(ORVEL_PLUGIN_STEREO)) {
    state.SkipWithError(resident.Error().c_str());
    return;
  }
  const std::string folder = UserPresetsFolder();
  if (folder.empty()) {
    state.SkipWithError("no user presets folder below HOME");
    return;
  }
  FillPresets(folder, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    VstRender::HostedEffect effect;
    if (!effect.Load(ORVEL_PLUGIN_STEREO)) {
      state.SkipWithError(effect.Error().c_str());
      break;
    }
    effect.Open(48000.0, 512);
  }
}
BENCHMARK(Instantiate)->ArgName("presets")->Arg(2500)->Arg(20000)->Unit(benchmark::kMillisecond);

void PresetsMenu(benchmark::State& state, bool changeEachTime) {
  const std::string root = Home() + "/menu";
  mkdir(root.c_str(), 0700);
  const std::string factory = root + "/factory";
  const std::string user = root + "/user";
  mkdir(factory.c_str(), 0700);
  FillPresets(user, static_cast<int>(state.range(0)));
  OrvelTest::CFakePresetsHost host;
  host.presets.InitFactoryPresets(nullptr, factory.c_str());
  host.presets.SetUserPresetsFolder(user.c_str());
  host.presets.RefreshPresets();
  Orvel::Audio::Plugin::CAudioPluginSkinGUI editor;
  Orvel::Audio::Plugin::CGUIConnections connections;
  connections.presetsManager = &host.presets;
  editor.SetConnections(&connections);
  int added = 0;
  for (auto _ : state) {
    if (changeEachTime) {
      state.PauseTiming();
      Touch(user + "/Added " + std::to_string(added++) + ".preset");
      state.ResumeTiming();
    }
    Orvel::GUI::CMenu menu("Presets");
    editor.GetMenus().AddPresetsMenuContents(menu);
    benchmark::DoNotOptimize(menu);
  }
  state.counters["scans"] = Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetUserScanCount(host.presets);
  editor.SetConnections(nullptr);
  RemoveTree(root);
}
BENCHMARK_CAPTURE(PresetsMenu, Unchanged, false)
    ->ArgName("presets")
    ->Arg(2500)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PresetsMenu, PresetAdded, true)
    ->ArgName("presets")
    ->Arg(2500)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

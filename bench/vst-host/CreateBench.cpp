// What creating an instance of each built plug-in costs a host that creates many, with the library already
// loaded: the time from the entry point through effOpen ("Open"), and on to resumed at 44.1 kHz with blocks of
// 512 ("Resumed"), per instance over batches of 64; and the resident memory each of 16 resumed instances adds
// before any audio ("RSS", in KiB per instance). The first instance of the process, which builds what later
// ones share, is timed apart ("first_instance", in every case of its build).
// Pin it for steady figures: taskset -c 9 bench_vst_create.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tools/common/ProcessFigures.h"
#include "vst/abi/VstAbi.h"

namespace {

using CClock = std::chrono::steady_clock;

intptr_t HostCallback(Vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  switch (opcode) {
    case Vst::audioMasterVersion:
      return 2400;
    case Vst::audioMasterGetSampleRate:
      return 44100;
    case Vst::audioMasterGetBlockSize:
      return 512;
    default:
      return 0;
  }
}

// A build loaded once for the whole run, as a host keeps a library it creates instances from.
struct CBuild {
  Vst::EntryProc entry = nullptr;
  double firstInstanceSeconds = 0;
  std::string error;
};

Vst::AEffect* Open(const CBuild& build) {
  Vst::AEffect* effect = build.entry(&HostCallback);
  if (effect) effect->dispatcher(effect, Vst::effOpen, 0, 0, nullptr, 0.0f);
  return effect;
}

void Resume(Vst::AEffect* effect) {
  effect->dispatcher(effect, Vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  effect->dispatcher(effect, Vst::effSetBlockSize, 0, 512, nullptr, 0.0f);
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 1, nullptr, 0.0f);
}

void Close(Vst::AEffect* effect, bool resumed) {
  if (resumed) effect->dispatcher(effect, Vst::effMainsChanged, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, Vst::effClose, 0, 0, nullptr, 0.0f);
}

const CBuild& Load(const char* path) {
  static std::map<std::string, CBuild> builds;
  auto [it, added] = builds.try_emplace(path);
  CBuild& build = it->second;
  if (!added) return build;
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);  // kept for the run
  if (!library) {
    const char* why = dlerror();
    build.error = why ? why : path;
    return build;
  }
  build.entry = reinterpret_cast<Vst::EntryProc>(dlsym(library, "VSTPluginMain"));
  if (!build.entry) {
    build.error = "no VSTPluginMain";
    return build;
  }
  const auto start = CClock::now();
  Vst::AEffect* first = Open(build);
  if (!first) {
    build.error = "the plug-in created no effect";
    build.entry = nullptr;
    return build;
  }
  Resume(first);
  build.firstInstanceSeconds = std::chrono::duration<double>(CClock::now() - start).count();
  // Left open, so the heap it took is not handed to the instances measured after it.
  return build;
}

constexpr int kBatch = 64;

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void Create(benchmark::State& state, const char* path, bool resume, bool fresh = false) {
  const CBuild& build = Load(path);
  if (!build.entry) {
    state.SkipWithError(build.error.c_str());
    return;
  }
  std::vector<Vst::AEffect*> effects(kBatch, nullptr);
  long faults = 0;
  for (auto _ : state) {
    const long faultsBefore = MinorFaults();
    const auto start = CClock::now();
    for (Vst::AEffect*& effect : effects) {
      effect = Open(build);
      if (resume) Resume(effect);
    }
    state.SetIterationTime(std::chrono::duration<double>(CClock::now() - start).count());
    faults += MinorFaults() - faultsBefore;
    for (Vst::AEffect* effect : effects) Close(effect, resume);
    // The freed heap handed back, so the next batch meets new pages as the first instances of a host do.
    if (fresh) malloc_trim(0);
  }
  // Pages first touched while creating: the heap's memory coming back from the system.
  state.counters["page_faults"] = static_cast<double>(faults) / (static_cast<double>(state.iterations()) * kBatch);
  state.counters["per_instance"] =
      benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["first_instance"] = build.firstInstanceSeconds;
}

constexpr int kRssInstances = 16;

void Rss(benchmark::State& state, const char* path) {
  const CBuild& build = Load(path);
  if (!build.entry) {
    state.SkipWithError(build.error.c_str());
    return;
  }
  double perInstance = 0;
  for (auto _ : state) {
    std::vector<Vst::AEffect*> effects;
    const long before = OrvelTools::StatusField("VmRSS");
    for (int i = 0; i < kRssInstances; ++i) {
      effects.push_back(Open(build));
      Resume(effects.back());
    }
    const long after = OrvelTools::StatusField("VmRSS");
    perInstance = static_cast<double>(after - before) / kRssInstances;
    // Left open too: the next build's figure must not come from this one's freed heap.
  }
  state.counters["KiB_per_instance"] = perInstance;
  state.counters["first_instance"] = build.firstInstanceSeconds;
}

// ORVEL_CREATE_PLUGINS names a folder of other builds of ours (an earlier version) to measure instead.
std::string PluginPath(const char* built, const char* file) {
  const char* folder = std::getenv("ORVEL_CREATE_PLUGINS");
  return folder != nullptr ? std::string(folder) + "/" + file : std::string(built);
}

// RSS first, before the batches have churned the heap.
const bool gRegistered = [] {
  struct CBuildPath {
    const char* name;
    std::string path;
  };
  static const CBuildPath builds[] = {{"Stereo", PluginPath(ORVEL_PLUGIN_STEREO, "TovraEQStereo.so")},
                                      {"Dual", PluginPath(ORVEL_PLUGIN_DUAL, "TovraEQDual.so")},
                                      {"Mono", PluginPath(ORVEL_PLUGIN_MONO, "TovraEQMono.so")}};
  for (const CBuildPath& build : builds)
    benchmark::RegisterBenchmark((std::string("Rss/") + build.name).c_str(), Rss, build.path.c_str())->Iterations(1);
  struct CCase {
    const char* name;
    bool resume;
    bool fresh;
  };
  const CCase cases[] = {{"Open", false, false}, {"Resumed", true, false}, {"ResumedFresh", true, true}};
  for (const CBuildPath& build : builds)
    for (const CCase& c : cases)
      benchmark::RegisterBenchmark((std::string("Create/") + build.name + "/" + c.name).c_str(), Create,
                                   build.path.c_str(), c.resume, c.fresh)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

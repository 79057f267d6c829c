// Each built plug-in against a reference linear-phase equalizer (Debian's graphic equalizer x16 stereo, FIR
// mode), loaded the same way, fed the same noise with every band boosted or cut, in one process and one run, in
// blocks of 64 to 2048 at 44.1, 48, 96, 192 kHz, and 16 against 64 instances on one thread. After the table it prints
// each build's throughput relative to the reference at the same block length and rate (with --benchmark_repetitions, of
// the fastest repetitions), and our builds with analysis on (and a stand-in editor reading the spectrum) against the
// reference with its own spectrum analyzer on. The reference is looked up under the usual VST folders; set
// ORVEL_REFERENCE_EQ to point elsewhere, and ORVEL_OWN_PLUGINS to a folder of other builds of ours (an earlier version,
// to compare). Our builds also run with each narrower kernel set the processor has ("Stereo@avx2", "Stereo@sse2", ...):
// a copy of the library per set, loaded with ORVEL_SIMD naming it, so one machine measures them all.
// --alternate[=N] instead measures each build (without a spectrum reader) against the reference of its channel
// count, the two loaded side by side and run in N alternating slices of about 5 ms (default 21), and 16 against 64
// instances the same way, each slice then at least 16 rounds of all instances (--alternate-instances: those only):
// the ratios hold on a machine shared with others.
// --alternate-filter=REGEX (alone or beside --alternate=N) measures only the cells whose "build[@set]/BlockN@rate" it
// finds (e.g. 'Dual@sse2/Block64@'), the others printed as "-", and leaves out the instances. With
// ORVEL_BASELINE_PLUGINS naming a folder of other builds of ours (an earlier version), each cell alternates the
// reference, ours and that baseline and prints "ours/baseline": a before and after that met the same machine.
// --compare-instances=DIR runs 16 and 64 instances of each build against as many of the same build in DIR (an
// earlier version) the same way.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "core/commands/ICommand.h"
#include "tools/vst-render/HostedEffect.h"
#include "vst/plug/CVSTPlug.h"

namespace {

struct CSetting {
  int block;
  double rate;
};
// Every rate and host block the throughput is held to; --benchmark_filter picks fewer (e.g. 'Block(64|512)@').
const CSetting kSettings[] = {{64, 44100},   {128, 44100},  {256, 44100},   {512, 44100},  {1024, 44100},
                              {2048, 44100}, {64, 48000},   {128, 48000},   {256, 48000},  {512, 48000},
                              {1024, 48000}, {2048, 48000}, {64, 96000},    {128, 96000},  {256, 96000},
                              {512, 96000},  {1024, 96000}, {2048, 96000},  {64, 192000},  {128, 192000},
                              {256, 192000}, {512, 192000}, {1024, 192000}, {2048, 192000}};

std::string SettingName(const CSetting& setting) {
  return "Block" + std::to_string(setting.block) + "@" + std::to_string(static_cast<int>(setting.rate)) + "/";
}

// The stereo reference, or its mono form for the Mono build (ORVEL_REFERENCE_EQ_MONO to point elsewhere).
std::string ReferencePath(bool mono = false) {
  if (const char* path = std::getenv(mono ? "ORVEL_REFERENCE_EQ_MONO" : "ORVEL_REFERENCE_EQ")) return path;
  for (const char* dir : {"/usr/lib/vst/lsp-plugins", "/usr/local/lib/vst/lsp-plugins", "/usr/lib/lxvst/lsp-plugins"}) {
    const std::string path =
        std::string(dir) + (mono ? "/graph-equalizer-x16-mono.so" : "/graph-equalizer-x16-stereo.so");
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
      std::fclose(file);
      return path;
    }
  }
  return {};
}

// Sets the named parameter to the first normalised value whose display reads `display`; false when none does.
bool SetByDisplay(VstRender::HostedEffect& fx, const std::string& name, const std::string& display) {
  const int32_t index = fx.FindParam(name);
  if (index < 0) return false;
  Vst::AEffect* effect = fx.Effect();
  for (int step = 0; step <= 64; ++step) {
    effect->setParameter(effect, index, static_cast<float>(step) / 64.0f);
    if (fx.ParamDisplay(index) == display) return true;
  }
  return false;
}

// Every band of the host-visible parameters named in `bands` away from flat: alternately up and down.
int BendBands(VstRender::HostedEffect& fx, const std::vector<std::string>& bands) {
  Vst::AEffect* effect = fx.Effect();
  int bent = 0;
  for (std::size_t k = 0; k < bands.size(); ++k) {
    const int32_t index = fx.FindParam(bands[k]);
    if (index < 0) continue;
    effect->setParameter(effect, index, k % 2 == 0 ? 0.62f : 0.4f);
    ++bent;
  }
  return bent;
}

// Our builds analyse only for a reader of their spectrum curves (the editor): "Own" stands in for an open editor,
// "OwnNoReader" is the usual case of a closed one, "OwnAnalysisOff" has "Analysis" off (with the editor open).
// "OwnBaseline" is OwnNoReader loaded from the path as given, never from ORVEL_OWN_PLUGINS.
enum class EKind { Reference, ReferenceAnalysis, ReferenceMono, Own, OwnNoReader, OwnAnalysisOff, OwnBaseline };

class CNoOpCommand : public Orvel::Core::ICommand {
 public:
  void Execute() override {}
};

// Subscribes to every spectrum curve of a build of ours, as the editor's proxies do, for its own lifetime. The
// plug-in is reached through the effect's object, a plug-in of ours built from the same headers.
class CStandInEditor {
 public:
  explicit CStandInEditor(Vst::AEffect* effect) {
    auto* plug = static_cast<OrvelExt::VSTPlugin::CVSTPlug*>(static_cast<Vst::CEffectBase*>(effect->object));
    mCurves = plug->GetEngine().GetConnections().GetOutputCurves();
    if (mCurves == nullptr) return;
    for (int i = 0; i < mCurves->GetCount(); ++i) {
      const char* name = mCurves->Get(i).GetInfo().GetName();
      if (name == nullptr || std::strncmp(name, "Spectrum", 8) != 0) continue;
      mCurves->Get(i).GetValueChangedEvent().AddListener(&mCommand);
      mRead.push_back(i);
    }
  }
  ~CStandInEditor() {
    for (int i : mRead) {
      Orvel::Core::ICommand* command = &mCommand;
      mCurves->Get(i).GetValueChangedEvent().RemoveListener(command, false);
    }
  }
  CStandInEditor(const CStandInEditor&) = delete;
  CStandInEditor& operator=(const CStandInEditor&) = delete;
  int GetReadCount() const { return static_cast<int>(mRead.size()); }

 private:
  CNoOpCommand mCommand;
  Orvel::Audio::Plugin::IConnectedOutputCurves* mCurves = nullptr;
  std::vector<int> mRead;
};

// The kernel sets narrower than the widest this processor runs, named as ORVEL_SIMD takes them.
std::vector<std::string> NarrowerKernelSets() {
  std::vector<std::string> sets;
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (!(__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))) return sets;
  sets.emplace_back("sse2");
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
    sets.emplace_back("avx2");
#endif
  return sets;
}

// A library keeps the set it chose when first loaded, so each set gets a copy of its own to load: under a folder
// of this process, removed at exit.
std::string KernelSetCopy(const std::string& path, const std::string& set) {
  // One folder per set and source folder: builds of the same name from elsewhere (a baseline) get copies of their own.
  const std::filesystem::path source = std::filesystem::path(path).parent_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("orvel-bench-" + std::to_string(getpid())) / set /
                                    std::to_string(std::hash<std::string>{}(source.string()));
  const std::filesystem::path copy = dir / std::filesystem::path(path).filename();
  std::error_code error;
  if (!std::filesystem::exists(copy, error)) {
    std::filesystem::create_directories(dir, error);
    std::filesystem::copy_file(path, copy, error);
    if (error) return {};
  }
  return copy.string();
}

// ORVEL_SIMD as the process started, for the rows without a set of their own.
const char* StartingSimdRequest() {
  static const std::optional<std::string> request = []() -> std::optional<std::string> {
    const char* value = std::getenv("ORVEL_SIMD");
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }();
  return request ? request->c_str() : nullptr;
}

// Loads the library with ORVEL_SIMD set to `set` (empty: as the process started), which the library reads once,
// when it first chooses its kernels.
bool LoadWithKernelSet(VstRender::HostedEffect& fx, const std::string& path, const std::string& set) {
  const char* starting = StartingSimdRequest();
  if (!set.empty())
    setenv("ORVEL_SIMD", set.c_str(), 1);
  else if (starting != nullptr)
    setenv("ORVEL_SIMD", starting, 1);
  else
    unsetenv("ORVEL_SIMD");
  const bool loaded = fx.Load(path);
  if (starting != nullptr)
    setenv("ORVEL_SIMD", starting, 1);
  else
    unsetenv("ORVEL_SIMD");
  return loaded;
}

std::vector<std::string> OwnBands(const std::string& suffix) {
  std::vector<std::string> names;
  for (const char* band : {"120 Hz", "330 Hz", "640 Hz", "1.2 kHz", "2.5 kHz", "5 kHz", "10 kHz", "16 kHz"})
    names.push_back(band + suffix);
  return names;
}

// Loads the reference (path ignored) or a build of ours with its bands bent; the error, or empty.
std::string LoadBent(VstRender::HostedEffect& fx, std::string path, EKind kind, const std::string& kernelSet) {
  const bool reference = kind == EKind::Reference || kind == EKind::ReferenceAnalysis || kind == EKind::ReferenceMono;
  if (reference) {
    path = ReferencePath(kind == EKind::ReferenceMono);
  } else if (const char* dir = std::getenv("ORVEL_OWN_PLUGINS"); dir != nullptr && kind != EKind::OwnBaseline) {
    path = std::string(dir) + path.substr(path.rfind('/'));
  }
  if (!kernelSet.empty() && !path.empty()) path = KernelSetCopy(path, kernelSet);
  if (path.empty()) return "reference equalizer not installed";
  if (!LoadWithKernelSet(fx, path, kernelSet)) return fx.Error().empty() ? "cannot load " + path : fx.Error();
  if (reference) {
    std::vector<std::string> bands;
    for (int k = 0; k < 16; ++k) bands.push_back("g_" + std::to_string(k));
    // Its spectrum analyzer is off by default; on, it analyses the output, as ours does.
    const bool analysis = kind != EKind::ReferenceAnalysis || SetByDisplay(fx, "fft", "Post-eq");
    if (!analysis || !SetByDisplay(fx, "mode", "FIR") || BendBands(fx, bands) != 16)
      return "reference equalizer parameters not found";
    return {};
  }
  const bool dual = fx.FindParam("120 Hz") < 0;
  int bent = 0;
  for (const std::string& suffix : dual ? std::vector<std::string>{" (1)", " (2)"} : std::vector<std::string>{""})
    bent += BendBands(fx, OwnBands(suffix));
  if (bent == 0) return "equalizer bands not found";
  if (kind == EKind::OwnAnalysisOff)
    for (const char* name : {"Analysis", "Analysis (1)", "Analysis (2)"})
      if (const int32_t index = fx.FindParam(name); index >= 0) fx.Effect()->setParameter(fx.Effect(), index, 0.0f);
  return {};
}

// A few seconds of noise cycled through, so neither side sees silence or a repeated block.
constexpr int kNoiseCycle = 32768;

std::vector<std::vector<float>> Noise(int channels) {
  std::vector<std::vector<float>> in(channels, std::vector<float>(kNoiseCycle));
  std::uint32_t seed = 1;
  for (auto& channel : in)
    for (float& x : channel) {
      seed = seed * 1664525u + 1013904223u;
      x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
  return in;
}

void Run(benchmark::State& state, std::string path, EKind kind, CSetting setting, std::string kernelSet) {
  const int blockLength = setting.block;
  VstRender::HostedEffect fx;
  if (const std::string error = LoadBent(fx, path, kind, kernelSet); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::unique_ptr<CStandInEditor> editor;
  if (kind == EKind::Own || kind == EKind::OwnAnalysisOff) {
    editor = std::make_unique<CStandInEditor>(fx.Effect());
    if (editor->GetReadCount() == 0) {
      state.SkipWithError("no spectrum curve to read");
      return;
    }
  }

  Vst::AEffect* effect = fx.Effect();
  const int channels = std::max(effect->numInputs, effect->numOutputs);
  const int cycle = kNoiseCycle;
  const std::vector<std::vector<float>> in = Noise(channels);
  std::vector<std::vector<float>> out(channels, std::vector<float>(blockLength));
  std::vector<float*> inPtrs(channels), outPtrs(channels);
  for (int c = 0; c < channels; ++c) outPtrs[c] = out[c].data();
  fx.Open(setting.rate, blockLength);
  fx.Resume();
  int offset = 0;
  auto block = [&] {
    for (int c = 0; c < channels; ++c) inPtrs[c] = const_cast<float*>(in[c].data()) + offset;
    fx.Process(inPtrs.data(), outPtrs.data(), blockLength);
    offset = (offset + blockLength) % cycle;
  };
  // Past the start: kernels designed, ramps done, analysis frames filled.
  for (int i = 0; i < 102400 / blockLength; ++i) block();
  for (auto _ : state) {
    block();
    benchmark::DoNotOptimize(out[0][0]);
  }
  fx.Suspend();
  state.SetItemsProcessed(state.iterations() * blockLength);
}

// `count` instances on one thread, each block through every one in turn with buffers of its own, as a host
// runs tracks; the time is per instance and block, so that it stays flat while the instances fit the caches.
void RunInstances(benchmark::State& state, std::string path, EKind kind, CSetting setting, int count) {
  const int blockLength = setting.block;
  std::vector<std::unique_ptr<VstRender::HostedEffect>> effects;
  for (int i = 0; i < count; ++i) {
    effects.push_back(std::make_unique<VstRender::HostedEffect>());
    if (const std::string error = LoadBent(*effects.back(), path, kind, std::string()); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  const int channels = std::max(effects[0]->Effect()->numInputs, effects[0]->Effect()->numOutputs);
  const std::vector<std::vector<float>> in = Noise(channels);
  std::vector<std::vector<float>> out(static_cast<size_t>(count) * channels, std::vector<float>(blockLength));
  std::vector<float*> inPtrs(channels), outPtrs(channels);
  for (auto& fx : effects) {
    fx->Open(setting.rate, blockLength);
    fx->Resume();
  }
  int offset = 0;
  auto round = [&] {
    for (int i = 0; i < count; ++i) {
      // Each instance its own stretch of the noise.
      const int at = (offset + i * 4099) % (kNoiseCycle - blockLength);
      for (int c = 0; c < channels; ++c) {
        inPtrs[c] = const_cast<float*>(in[c].data()) + at;
        outPtrs[c] = out[static_cast<size_t>(i) * channels + c].data();
      }
      effects[i]->Process(inPtrs.data(), outPtrs.data(), blockLength);
    }
    offset = (offset + blockLength) % kNoiseCycle;
  };
  for (int i = 0; i < 102400 / blockLength; ++i) round();
  for (auto _ : state) {
    round();
    benchmark::DoNotOptimize(out[0][0]);
  }
  for (auto& fx : effects) fx->Suspend();
  state.SetItemsProcessed(state.iterations() * blockLength * count);
  state.counters["per_instance_block_us"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count * 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One or more loaded instances of one kind, each block through every one in turn (buffers of its own each), for
// the alternating measurement.
class CPlayers {
 public:
  CPlayers(const std::string& path, EKind kind, const std::string& kernelSet, CSetting setting, int count)
      : mBlock(setting.block) {
    for (int i = 0; i < count && mError.empty(); ++i) {
      mEffects.push_back(std::make_unique<VstRender::HostedEffect>());
      mError = LoadBent(*mEffects.back(), path, kind, kernelSet);
    }
    if (!mError.empty()) return;
    mChannels = std::max(mEffects[0]->Effect()->numInputs, mEffects[0]->Effect()->numOutputs);
    mIn = Noise(mChannels);
    mOut.assign(static_cast<size_t>(count) * mChannels, std::vector<float>(mBlock));
    mInPtrs.resize(mChannels);
    mOutPtrs.resize(mChannels);
    for (auto& fx : mEffects) {
      fx->Open(setting.rate, mBlock);
      fx->Resume();
    }
    for (int i = 0; i < 102400 / mBlock; ++i) Round();
  }
  ~CPlayers() {
    if (mError.empty())
      for (auto& fx : mEffects) fx->Suspend();
  }
  CPlayers(const CPlayers&) = delete;
  CPlayers& operator=(const CPlayers&) = delete;
  const std::string& Error() const { return mError; }
  int Count() const { return static_cast<int>(mEffects.size()); }

  void Round() {
    for (size_t i = 0; i < mEffects.size(); ++i) {
      const int at = (mOffset + static_cast<int>(i) * 4099) % (kNoiseCycle - mBlock);
      for (int c = 0; c < mChannels; ++c) {
        mInPtrs[c] = const_cast<float*>(mIn[c].data()) + at;
        mOutPtrs[c] = mOut[i * mChannels + c].data();
      }
      mEffects[i]->Process(mInPtrs.data(), mOutPtrs.data(), mBlock);
    }
    mOffset = (mOffset + mBlock) % kNoiseCycle;
  }

 private:
  int mBlock;
  int mChannels = 0;
  int mOffset = 0;
  std::string mError;
  std::vector<std::unique_ptr<VstRender::HostedEffect>> mEffects;
  std::vector<std::vector<float>> mIn, mOut;
  std::vector<float*> mInPtrs, mOutPtrs;
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Slices of about 5 ms of processor time (and at least `minRounds` rounds), each side in turn, `slices` each: the
// least time per round of each side, so that all meet the same machine. The order turns each time, so that each side
// follows every other as often (whichever runs after the reference finds the caches full of its state; with a fixed
// order a third side gained about a tenth on the second).
std::vector<double> AlternatingTimes(const std::vector<CPlayers*>& players, int slices, int minRounds = 1) {
  const auto slice = [](CPlayers& p, int rounds) {
    const double start = ThreadSeconds();
    for (int r = 0; r < rounds; ++r) p.Round();
    return (ThreadSeconds() - start) / rounds;
  };
  std::vector<int> rounds;
  for (CPlayers* p : players)
    rounds.push_back(std::max(minRounds, static_cast<int>(0.005 / std::max(slice(*p, 4), 1e-9))));
  std::vector<double> best(players.size(), 1e30);
  for (int i = 0; i < slices; ++i)
    for (std::size_t j = 0; j < players.size(); ++j) {
      const std::size_t k = (j + static_cast<std::size_t>(i)) % players.size();
      best[k] = std::min(best[k], slice(*players[k], rounds[k]));
    }
  return best;
}

// B's time over A's, alternating.
double AlternatingRatio(CPlayers& a, CPlayers& b, int slices, int minRounds = 1) {
  const std::vector<double> times = AlternatingTimes({&a, &b}, slices, minRounds);
  return times[1] / times[0];
}

// Rounds of many instances in one slice at least: an equalizer whose cost comes in bursts (a long transform every
// few blocks) shows its mean only over several of them, and a slice of one or two rounds is mostly the cold start
// after the other side ran.
constexpr int kInstanceRounds = 16;

// --alternate: every build (and narrower kernel set) against the reference of its channel count, each pair in
// alternating slices, then 16 against 64 instances of each the same way; prints the tables only.
int RunAlternating(const std::vector<std::pair<std::string, std::string>>& builds,
                   const std::vector<std::string>& kernelSets, int slices, bool instancesOnly,
                   const std::optional<std::regex>& filter) {
  const char* baseline = std::getenv("ORVEL_BASELINE_PLUGINS");
  if (!instancesOnly)
    std::printf("Throughput relative to the reference (its time over ours%s), alternating slices, fastest of %d:\n",
                baseline != nullptr ? "/over the baseline's" : "", slices);
  for (const auto& [name, path] : builds) {
    if (instancesOnly) break;
    const bool mono = name == "Mono";
    for (const std::string& set : kernelSets) {
      const std::string row = name + (set.empty() ? "" : "@") + set;
      const auto measured = [&](const CSetting& setting) {
        return !filter || std::regex_search(row + "/" + SettingName(setting), *filter);
      };
      if (std::none_of(std::begin(kSettings), std::end(kSettings), measured)) continue;
      std::printf("%s\n%-8s", row.c_str(), "rate");
      for (const CSetting& setting : kSettings)
        if (setting.rate == kSettings[0].rate) std::printf(baseline != nullptr ? " %9d" : " %7d", setting.block);
      double rate = 0.0;
      for (const CSetting& setting : kSettings) {
        if (setting.rate != rate) std::printf("\n%-8d", static_cast<int>(setting.rate));
        rate = setting.rate;
        if (!measured(setting)) {
          std::printf(baseline != nullptr ? " %9s" : " %7s", "-");
          continue;
        }
        CPlayers reference(std::string(), mono ? EKind::ReferenceMono : EKind::Reference, std::string(), setting, 1);
        CPlayers own(path, EKind::OwnNoReader, set, setting, 1);
        if (!reference.Error().empty() || !own.Error().empty()) {
          std::printf("\n%s\n", (reference.Error().empty() ? own.Error() : reference.Error()).c_str());
          return 1;
        }
        if (baseline != nullptr) {
          CPlayers before(std::string(baseline) + path.substr(path.rfind('/')), EKind::OwnBaseline, set, setting, 1);
          if (!before.Error().empty()) {
            std::printf("\n%s\n", before.Error().c_str());
            return 1;
          }
          const std::vector<double> times = AlternatingTimes({&reference, &own, &before}, slices);
          std::printf(" %4.2f/%4.2f", times[0] / times[1], times[0] / times[2]);
        } else {
          std::printf(" %7.2f", AlternatingRatio(own, reference, slices));
        }
        std::fflush(stdout);
      }
      std::printf("\n");
    }
  }
  if (filter) return 0;
  const CSetting setting{512, 44100};
  std::printf("\nCost per instance, 64 over 16 instances (1.00: linear), block 512 at 44.1 kHz:\n");
  for (const auto& [name, path] :
       std::vector<std::pair<std::string, std::string>>{{"ReferenceFIR", ""}, builds[0], builds[1], builds[2]}) {
    const EKind kind = path.empty() ? EKind::Reference : EKind::OwnNoReader;
    CPlayers few(path, kind, std::string(), setting, 16), many(path, kind, std::string(), setting, 64);
    if (!few.Error().empty() || !many.Error().empty()) continue;
    std::printf("  %-14s %.3f\n", name.c_str(), AlternatingRatio(few, many, slices, kInstanceRounds) * 16.0 / 64.0);
    std::fflush(stdout);
  }
  return 0;
}

// --compare-instances=DIR: each build against the same build in DIR, side by side in alternating slices, at 16
// and at 64 instances; prints this build's time over the other's.
int RunCompareInstances(const std::vector<std::pair<std::string, std::string>>& builds, const std::string& dir,
                        int slices) {
  const CSetting setting{512, 44100};
  std::printf(
      "Time per instance and block over that of the same build in %s (below 1: faster), block 512 at 44.1 kHz:\n"
      "%-8s %7s %7s\n",
      dir.c_str(), "", "16", "64");
  for (const auto& [name, path] : builds) {
    std::printf("%-8s", name.c_str());
    for (const int count : {16, 64}) {
      CPlayers other(dir + path.substr(path.rfind('/')), EKind::OwnNoReader, std::string(), setting, count);
      CPlayers own(path, EKind::OwnNoReader, std::string(), setting, count);
      if (!other.Error().empty() || !own.Error().empty()) {
        std::printf("\n%s\n", (other.Error().empty() ? own.Error() : other.Error()).c_str());
        return 1;
      }
      std::printf(" %7.3f", AlternatingRatio(other, own, slices, kInstanceRounds));
      std::fflush(stdout);
    }
    std::printf("\n");
  }
  return 0;
}

// Keeps the time per block of every run for the ratio table.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        times[run.benchmark_name()] = run.GetAdjustedCPUTime();
      else if (!run.error_occurred && run.aggregate_name == "min")  // with --benchmark_repetitions
        times[run.run_name.str()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// On a shared machine the fastest repetition is the least disturbed one: the ratio table takes it.
double Fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, const char*> builds[] = {
      {"Stereo", ORVEL_PLUGIN_STEREO}, {"Dual", ORVEL_PLUGIN_DUAL}, {"Mono", ORVEL_PLUGIN_MONO}};
  // The widest set first (the library's own choice), then the narrower ones.
  std::vector<std::string> kernelSets{std::string()};
  for (const std::string& set : NarrowerKernelSets()) kernelSets.push_back(set);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--compare-instances=", 0) == 0) {
      std::vector<std::pair<std::string, std::string>> named;
      for (const auto& [name, path] : builds) named.emplace_back(name, path);
      const int result = RunCompareInstances(named, arg.substr(arg.find('=') + 1), 21);
      std::error_code error;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("orvel-bench-" + std::to_string(getpid())),
                                  error);
      return result;
    }
  }
  // The alternating options may be given together (a slice count and a filter); any of them picks that mode.
  bool alternate = false;
  bool instancesOnly = false;
  long slices = 21;
  std::optional<std::regex> filter;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--alternate") {
      alternate = true;
    } else if (arg.rfind("--alternate=", 0) == 0) {
      alternate = true;
      slices = std::clamp(std::strtol(arg.c_str() + 12, nullptr, 10), 1L, 1000L);
    } else if (arg == "--alternate-instances") {
      alternate = instancesOnly = true;
    } else if (arg.rfind("--alternate-filter=", 0) == 0) {
      alternate = true;
      try {
        filter.emplace(arg.substr(19));
      } catch (const std::regex_error&) {
        std::fprintf(stderr, "bad --alternate-filter expression\n");
        return 1;
      }
    }
  }
  if (alternate) {
    if (filter) instancesOnly = false;  // a filter leaves out the instances
    std::vector<std::pair<std::string, std::string>> named;
    for (const auto& [name, path] : builds) named.emplace_back(name, path);
    const int result = RunAlternating(named, kernelSets, static_cast<int>(slices), instancesOnly, filter);
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("orvel-bench-" + std::to_string(getpid())),
                                error);
    return result;
  }
  for (const CSetting& setting : kSettings) {
    const std::string prefix = SettingName(setting);
    benchmark::RegisterBenchmark((prefix + "ReferenceFIR").c_str(), Run, std::string(), EKind::Reference, setting,
                                 std::string())
        ->ComputeStatistics("min", Fastest);
    benchmark::RegisterBenchmark((prefix + "ReferenceFIRMono").c_str(), Run, std::string(), EKind::ReferenceMono,
                                 setting, std::string())
        ->ComputeStatistics("min", Fastest);
    benchmark::RegisterBenchmark((prefix + "ReferenceFIRAnalysis").c_str(), Run, std::string(),
                                 EKind::ReferenceAnalysis, setting, std::string())
        ->ComputeStatistics("min", Fastest);
    for (const auto& [name, path] : builds) {
      for (const std::string& set : kernelSets) {
        const std::string suffix = set.empty() ? std::string() : "@" + set;
        benchmark::RegisterBenchmark((prefix + name + suffix).c_str(), Run, std::string(path), EKind::Own, setting, set)
            ->ComputeStatistics("min", Fastest);
        benchmark::RegisterBenchmark((prefix + name + "NoReader" + suffix).c_str(), Run, std::string(path),
                                     EKind::OwnNoReader, setting, set)
            ->ComputeStatistics("min", Fastest);
        benchmark::RegisterBenchmark((prefix + name + "AnalysisOff" + suffix).c_str(), Run, std::string(path),
                                     EKind::OwnAnalysisOff, setting, set)
            ->ComputeStatistics("min", Fastest);
      }
    }
  }
  // Instances on one core: the cost per instance at 64 against 16.
  const CSetting kInstanceSetting{512, 44100};
  const int kInstanceCounts[] = {16, 64};
  for (int count : kInstanceCounts) {
    const std::string prefix = "Instances" + std::to_string(count) + "/";
    benchmark::RegisterBenchmark((prefix + "ReferenceFIR").c_str(), RunInstances, std::string(), EKind::Reference,
                                 kInstanceSetting, count)
        ->ComputeStatistics("min", Fastest);
    for (const auto& [name, path] : builds)
      benchmark::RegisterBenchmark((prefix + name + "NoReader").c_str(), RunInstances, std::string(path),
                                   EKind::OwnNoReader, kInstanceSetting, count)
          ->ComputeStatistics("min", Fastest);
  }
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Throughput relative to the reference (above 1 is faster) and multiple of real time. Mono processes one
  // channel of the two: its rows hold it against the mono reference where that ran.
  bool header = false;
  for (const CSetting& setting : kSettings) {
    const std::string prefix = SettingName(setting);
    const auto reference = reporter.times.find(prefix + "ReferenceFIR");
    if (reference == reporter.times.end()) continue;
    if (!header)
      std::printf(
          "\nThroughput relative to the reference FIR equalizer (stereo, 16 bands; Mono rows: its mono form): with its"
          " analyzer off; with it on (against our builds with analysis on); x realtime:\n");
    header = true;
    const auto analysing = reporter.times.find(prefix + "ReferenceFIRAnalysis");
    const auto mono = reporter.times.find(prefix + "ReferenceFIRMono");
    const double blockNs = 1e9 * setting.block / setting.rate;
    std::printf("  %-34s               %8.1f\n", reference->first.c_str(), blockNs / reference->second);
    for (const auto& [name, time] : reporter.times) {
      if (name == reference->first || name.compare(0, prefix.size(), prefix) != 0) continue;
      const bool monoRow = name.compare(prefix.size(), 4, "Mono") == 0 && mono != reporter.times.end();
      const double base = monoRow ? mono->second : reference->second;
      const bool likeForLike = analysing != reporter.times.end() && name.find("Reference") == std::string::npos &&
                               name.find("AnalysisOff") == std::string::npos &&
                               name.find("NoReader") == std::string::npos;
      if (likeForLike)
        std::printf("  %-34s %.3f  %.3f  %8.1f\n", name.c_str(), base / time, analysing->second / time, blockNs / time);
      else
        std::printf("  %-34s %.3f         %8.1f\n", name.c_str(), base / time, blockNs / time);
    }
  }
  // Cost per instance and block at 64 instances over that at 16 (1: linear).
  const std::string few = "Instances" + std::to_string(kInstanceCounts[0]) + "/";
  const std::string many = "Instances" + std::to_string(kInstanceCounts[1]) + "/";
  bool instancesHeader = false;
  for (const auto& [name, time] : reporter.times) {
    if (name.compare(0, few.size(), few) != 0) continue;
    const auto other = reporter.times.find(many + name.substr(few.size()));
    if (other == reporter.times.end()) continue;
    if (!instancesHeader) std::printf("\nCost per instance, %s over %s (1.00: linear):\n", many.c_str(), few.c_str());
    instancesHeader = true;
    std::printf("  %-34s %.3f\n", name.substr(few.size()).c_str(),
                (other->second / kInstanceCounts[1]) / (time / kInstanceCounts[0]));
  }
  benchmark::Shutdown();
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("orvel-bench-" + std::to_string(getpid())),
                              error);
  return 0;
}

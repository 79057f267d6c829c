// Open editors as an outside host sees them: each build's editor in an X window of the host's, every editor given
// effEditIdle once per idle period from the host's thread, noise processed by every instance on one audio thread
// paced at real time (or no audio). One iteration is one idle period; the time of a row is what the idle calls
// of one period took. Counters: the mean and 95th percentile of one idle call, the processor time of the process
// without the audio thread per open editor (% of a core), the periods whose idle calls overran the period, and
// the wake-ups per second and editor of the plug-in's own threads (neither the host's nor the audio thread).
// Needs an X server ($DISPLAY); rows report an error without one. On a shared machine pin it to one core.
// EDITOR_BENCH_PLUGINS names another folder of built plug-ins (with their data folders) to measure instead, such
// as a copy of an earlier build's, for figures before and after a change on the same machine.
// EDITOR_BENCH_PEERS adds rows for other plug-ins, measured the same way: NAME=PATH.so entries separated by ';'.
// Rows of one run alternate with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/common/ProcessFigures.h"
#include "tools/vst-render/HostedEffect.h"
#include "tools/vst-render/PacedAudio.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Arguments: editors, audio (0 or 1), idle period in milliseconds.
void Measure(benchmark::State& state, const std::string& plugin, bool ours) {
  const int editors = static_cast<int>(state.range(0));
  const bool audio = state.range(1) != 0;
  const auto period = std::chrono::milliseconds(state.range(2));
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  std::string path = plugin;
  const char* folder = std::getenv("EDITOR_BENCH_PLUGINS");
  if (ours && folder != nullptr) path = std::string(folder) + path.substr(path.find_last_of('/'));
  std::vector<std::unique_ptr<VstRender::HostedEffect>> effects;
  std::vector<Window> hosts;
  for (int i = 0; i < editors; ++i) {
    auto effect = std::make_unique<VstRender::HostedEffect>();
    if (!effect->Load(path)) {
      state.SkipWithError(effect->Error().c_str());
      XCloseDisplay(display);
      return;
    }
    effect->Open(48000.0, 512);
    effect->Resume();
    Vst::ERect* rect = nullptr;
    effect->Dispatch(Vst::effEditGetRect, 0, 0, &rect);
    const int width = rect ? rect->right - rect->left : 400, height = rect ? rect->bottom - rect->top : 300;
    // Side by side on the screen, as far as it goes; the rest overlap.
    const int x = (i * 40) % 400, y = (i * 30) % 300;
    const Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, 0, 0x000000);
    XMapWindow(display, host);
    XSync(display, False);
    effect->Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host));
    hosts.push_back(host);
    effects.push_back(std::move(effect));
  }
  VstRender::CPacedAudio player(effects, 512, 48000.0);
  if (audio) player.Start();
  // Settling: the first paints and the spectrum's first frames are not the steady cost.
  for (int i = 0; i < 20; ++i) {
    for (auto& effect : effects) effect->Dispatch(Vst::effEditIdle);
    std::this_thread::sleep_for(period);
  }

  std::vector<double> calls;
  calls.reserve(static_cast<size_t>(state.max_iterations) * static_cast<size_t>(editors));
  long overruns = 0;
  rusage usageBefore{};
  getrusage(RUSAGE_SELF, &usageBefore);
  const double audioBefore = player.CpuSeconds();
  const std::map<long, long> switchesBefore = OrvelTools::ThreadWakeUps();
  const auto start = Clock::now();
  auto due = start;
  for (auto _ : state) {
    const auto roundStart = Clock::now();
    for (auto& effect : effects) {
      const auto callStart = Clock::now();
      effect->Dispatch(Vst::effEditIdle);
      calls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - callStart).count());
    }
    const auto roundEnd = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(roundEnd - roundStart).count());
    if (roundEnd - roundStart > period) ++overruns;
    due += period;
    std::this_thread::sleep_until(due);
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const std::map<long, long> switchesAfter = OrvelTools::ThreadWakeUps();
  const double audioCpu = player.CpuSeconds() - audioBefore;
  rusage usageAfter{};
  getrusage(RUSAGE_SELF, &usageAfter);
  const long audioThread = player.ThreadId();
  player.Stop();

  long pluginWakeUps = 0;
  const long self = static_cast<long>(getpid());
  for (const auto& [thread, count] : switchesAfter) {
    const auto earlier = switchesBefore.find(thread);
    if (thread == self || thread == audioThread || earlier == switchesBefore.end()) continue;
    pluginWakeUps += count - earlier->second;
  }
  for (auto& effect : effects) effect->Dispatch(Vst::effEditClose);
  effects.clear();
  for (const Window host : hosts) XDestroyWindow(display, host);
  XCloseDisplay(display);

  std::sort(calls.begin(), calls.end());
  double total = 0.0;
  for (const double ms : calls) total += ms;
  const double editorCpu = CpuSeconds(usageAfter) - CpuSeconds(usageBefore) - audioCpu;
  state.counters["idle_mean_ms"] = calls.empty() ? 0.0 : total / static_cast<double>(calls.size());
  state.counters["idle_p95_ms"] = calls.empty() ? 0.0 : calls[calls.size() * 95 / 100];
  state.counters["editor_core_%"] = 100.0 * editorCpu / elapsed / editors;
  state.counters["audio_core_%"] = 100.0 * audioCpu / elapsed;
  state.counters["overruns"] = static_cast<double>(overruns);
  state.counters["own_wakeups/s"] = static_cast<double>(pluginWakeUps) / elapsed / editors;
}

// Arguments: editors, audio, idle period (ms). The 10 ms rows are the period the project's editor host idles at.
void Rows(benchmark::internal::Benchmark* b) {
  b->ArgNames({"editors", "audio", "period"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

void OpenEditors(benchmark::State& state, const char* plugin) {
  Measure(state, plugin, true);
}

// The peers named in EDITOR_BENCH_PEERS, each with the rows of the Stereo build at 1, 8 and 32 editors.
const bool kPeersRegistered = [] {
  const char* list = std::getenv("EDITOR_BENCH_PEERS");
  if (list == nullptr) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const std::string_view entry = rest.substr(0, rest.find(';'));
    rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    const std::string name(entry.substr(0, equals));
    const std::string path(entry.substr(equals + 1));
    benchmark::RegisterBenchmark(("OpenEditors/" + name).c_str(),
                                 [path](benchmark::State& state) { Measure(state, path, false); })
        ->Apply(Rows)
        ->Args({1, 1, 30})
        ->Iterations(200);
    benchmark::RegisterBenchmark(("OpenEditors/" + name + "Many").c_str(),
                                 [path](benchmark::State& state) { Measure(state, path, false); })
        ->Apply(Rows)
        ->Args({8, 1, 30})
        ->Args({32, 1, 30})
        ->Iterations(100);
  }
  return true;
}();

}  // namespace

BENCHMARK_CAPTURE(OpenEditors, Stereo, ORVEL_PLUGIN_STEREO)
    ->Apply(Rows)
    ->Args({1, 1, 30})
    ->Args({1, 0, 30})
    ->Args({1, 1, 10})
    ->Iterations(200);
BENCHMARK_CAPTURE(OpenEditors, Dual, ORVEL_PLUGIN_DUAL)->Apply(Rows)->Args({1, 1, 30})->Iterations(200);
BENCHMARK_CAPTURE(OpenEditors, Mono, ORVEL_PLUGIN_MONO)->Apply(Rows)->Args({1, 1, 30})->Iterations(200);
BENCHMARK_CAPTURE(OpenEditors, StereoMany, ORVEL_PLUGIN_STEREO)
    ->Apply(Rows)
    ->Args({8, 1, 30})
    ->Args({32, 1, 30})
    ->Iterations(100);

// vst-idle-cost: loads 1, 8 and 32 instances of a plug-in, resumes them, leaves them without an editor and without
// audio, and prints the processor time and the thread wake-ups (voluntary context switches) they used meanwhile,
// in all and per thread.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/common/ProcessFigures.h"
#include "tools/vst-render/HostedEffect.h"

namespace {

#ifdef ORVEL_DEFAULT_PLUGIN
const char* const kDefaultPlugin = ORVEL_DEFAULT_PLUGIN;
#else
const char* const kDefaultPlugin = "";
#endif

const char kUsage[] =
    "usage: vst-idle-cost [PLUGIN.so] [--seconds S] [--counts N,N,...] [--repetitions R]\n"
    "  Loads N instances (default 1,8,32; 0 measures the program alone), opens and resumes them, waits S seconds "
    "(default 5) and prints the\n"
    "  processor time used (user + system, every thread of the process) and the wake-ups (voluntary context\n"
    "  switches) in that time, then how many threads woke and the least, median and most wake-ups/s of one\n"
    "  thread (the main thread of this program left out). HOME is pointed at a fresh temporary folder unless "
    "IDLE_COST_KEEP_HOME is set.\n"
    "  A last row gives the floor of this machine: as many plain threads, each waking every 50 ms for nothing.\n"
    "  Each row is the least processor time of R measurements (default 3), for machines shared with others.\n";

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

long Total(const std::map<long, long>& switches) {
  long total = 0;
  for (const auto& [thread, count] : switches) total += count;
  return total;
}

bool ParseCounts(const std::string& text, std::vector<int>& counts) {
  counts.clear();
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int n = 0;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (ec != std::errc() || p != part.data() + part.size() || n < 0 || n > 512) return false;
    counts.push_back(n);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !counts.empty();
}

// What a thread costs that only sleeps 50 ms at a time, as the instances' idle timers do.
class CSleepers {
 public:
  explicit CSleepers(int count) {
    for (int i = 0; i < count; ++i) mThreads.emplace_back([this] { Run(); });
  }
  ~CSleepers() {
    {
      std::lock_guard<std::mutex> lock(mLock);
      mStop = true;
    }
    mWake.notify_all();
    for (std::thread& thread : mThreads) thread.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mLock);
    while (!mStop) mWake.wait_for(lock, std::chrono::milliseconds(50));
  }
  std::mutex mLock;
  std::condition_variable mWake;
  bool mStop = false;
  std::vector<std::thread> mThreads;
};

struct Figures {
  double elapsed;
  double cpu;
  long switches;
  // Wake-ups per second of each thread that lived through the measurement, this program's own main thread left
  // out, in increasing order.
  std::vector<double> perThread;
};

// The cost of whatever runs in the process meanwhile, over a wait of the given length.
Figures MeasureOnce(double seconds) {
  // Settling: whatever was started just now is not idle cost.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  // getrusage adds the switches of ended threads, the live threads' list those of each thread: both are taken.
  const std::map<long, long> liveBefore = OrvelTools::ThreadWakeUps();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::map<long, long> liveAfter = OrvelTools::ThreadWakeUps();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // The main thread's own sleep is one wake-up; the live-thread figure is used when getrusage lags behind.
  const long switches = std::max(after.ru_nvcsw - before.ru_nvcsw, Total(liveAfter) - Total(liveBefore)) - 1;
  std::vector<double> perThread;
  const long self = static_cast<long>(getpid());
  for (const auto& [thread, count] : liveAfter) {
    const auto earlier = liveBefore.find(thread);
    if (thread == self || earlier == liveBefore.end()) continue;
    perThread.push_back(static_cast<double>(count - earlier->second) / elapsed);
  }
  std::sort(perThread.begin(), perThread.end());
  return Figures{elapsed, CpuSeconds(after) - CpuSeconds(before), switches, perThread};
}

Figures Measure(double seconds, int repetitions) {
  Figures best = MeasureOnce(seconds);
  for (int i = 1; i < repetitions; ++i) {
    const Figures next = MeasureOnce(seconds);
    if (next.cpu / next.elapsed < best.cpu / best.elapsed) best = next;
  }
  return best;
}

void Print(const char* label, int count, const Figures& f) {
  // 0 instances: the program alone, its figures as they are.
  const int each = std::max(count, 1);
  std::printf("%-10s %6d %10.2f %12.2f %14.4f %12.1f %16.2f\n", label, count, f.elapsed, f.cpu * 1e3,
              100.0 * f.cpu / f.elapsed / each, f.switches / f.elapsed, f.switches / f.elapsed / each);
  std::fflush(stdout);
}

// The threads behind a row: how many there were and the least, median and most wake-ups/s of one of them.
void PrintThreads(const Figures& f) {
  const std::vector<double>& rates = f.perThread;
  if (rates.empty()) {
    std::printf("  threads: none but the main thread\n");
  } else {
    std::printf("  threads: %zu, wake-ups/s each: least %.1f, median %.1f, most %.1f\n", rates.size(), rates.front(),
                rates[rates.size() / 2], rates.back());
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugin = kDefaultPlugin;
  double seconds = 5.0;
  std::vector<int> counts{1, 8, 32};
  int repetitions = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::strtod(argv[++i], nullptr);
      if (!(seconds > 0.0 && seconds <= 600.0)) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else if (arg == "--counts" && i + 1 < argc) {
      if (!ParseCounts(argv[++i], counts)) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else if (arg == "--repetitions" && i + 1 < argc) {
      repetitions = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
      if (repetitions < 1 || repetitions > 100) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!arg.empty() && arg[0] != '-') {
      plugin = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (plugin.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!std::getenv("IDLE_COST_KEEP_HOME")) {
    // The instances read and write their preferences and presets below HOME; a run must not touch the user's.
    char folder[] = "/tmp/vst-idle-cost-XXXXXX";
    if (!mkdtemp(folder)) {
      std::perror("mkdtemp");
      return 1;
    }
    setenv("HOME", folder, 1);
  }

  std::printf("%-10s %6s %10s %12s %14s %12s %16s\n", "what", "count", "seconds", "cpu_ms", "core_%/each", "wakeups/s",
              "wakeups/s/each");
  for (const int count : counts) {
    std::vector<std::unique_ptr<VstRender::HostedEffect>> effects;
    for (int i = 0; i < count; ++i) {
      auto effect = std::make_unique<VstRender::HostedEffect>();
      if (!effect->Load(plugin)) {
        std::fprintf(stderr, "vst-idle-cost: %s: %s\n", plugin.c_str(), effect->Error().c_str());
        return 1;
      }
      effect->Open(48000.0, 512);
      effect->Resume();
      effects.push_back(std::move(effect));
    }
    const Figures figures = Measure(seconds, repetitions);
    Print("instances", count, figures);
    PrintThreads(figures);
    effects.clear();
  }
  const int most = *std::max_element(counts.begin(), counts.end());
  if (most > 0) {
    CSleepers sleepers(most);
    const Figures figures = Measure(seconds, repetitions);
    Print("sleepers", most, figures);
    PrintThreads(figures);
  }
  return 0;
}

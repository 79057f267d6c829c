// vst-idle-cost: loads 1, 8 and 32 instances of a plug-in (or of several plug-ins side by side), resumes them, leaves
// them without an editor and without audio (or with audio played on a host thread of its own), and prints the
// processor time and the thread wake-ups (voluntary context switches) they used meanwhile, in all and per thread.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include "tools/vst-render/PacedAudio.h"

namespace {

#ifdef ORVEL_DEFAULT_PLUGIN
const char* const kDefaultPlugin = ORVEL_DEFAULT_PLUGIN;
#else
const char* const kDefaultPlugin = "";
#endif

const char kUsage[] =
    "usage: vst-idle-cost [PLUGIN.so ...] [--seconds S] [--counts N,N,...] [--repetitions R] [--audio]\n"
    "  Loads N instances (default 1,8,32; 0 measures the program alone) of each plug-in named, opens and resumes\n"
    "  them, and beside them as many plain threads, each waking every 50 ms for nothing (the machine's floor).\n"
    "  Then it waits S seconds (default 5) R times (default 3) and prints, for each plug-in and the floor, the\n"
    "  processor time its threads used and their wake-ups (voluntary context switches) in that time, how many\n"
    "  threads woke and the least, median and most wake-ups/s of one. All are measured in the same waits, so\n"
    "  several plug-ins (two builds, say) compare side by side. Each row takes the wait with the least processor\n"
    "  time and gives the range over all waits, and the ratio to the floor of the same wait. HOME is pointed at a\n"
    "  fresh temporary folder unless IDLE_COST_KEEP_HOME is set. With --audio one host thread plays noise through\n"
    "  every instance in 512-sample blocks paced at 48 kHz; that thread is the host's and counts in no row but its\n"
    "  own (its processor time is the instances' audio processing).\n";

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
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

// Processor time of one thread of this process, in seconds; negative once it has ended.
double ThreadCpuSeconds(long thread) {
  // The kernel's clock id of a thread's scheduler time, as pthread_getcpuclockid makes it.
  const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(thread) << 3) | 6u);
  timespec ts{};
  if (clock_gettime(clock, &ts) != 0) return -1.0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct ThreadSample {
  long switches = 0;
  double cpu = 0.0;
};

std::map<long, ThreadSample> SampleThreads(const std::vector<long>& threads) {
  const std::map<long, long> switches = OrvelTools::ThreadWakeUps();
  std::map<long, ThreadSample> samples;
  for (const long thread : threads) {
    const auto found = switches.find(thread);
    const double cpu = ThreadCpuSeconds(thread);
    if (found != switches.end() && cpu >= 0.0) samples[thread] = ThreadSample{found->second, cpu};
  }
  return samples;
}

// Threads alive now that were not in before.
std::vector<long> NewThreads(const std::map<long, long>& before) {
  std::vector<long> fresh;
  for (const auto& [thread, count] : OrvelTools::ThreadWakeUps()) {
    if (before.find(thread) == before.end()) fresh.push_back(thread);
  }
  return fresh;
}

// The threads of one plug-in's instances, or of the floor's sleepers, and what one wait measured of them.
struct Group {
  std::string label;
  std::vector<long> threads;
  struct Figures {
    double elapsed = 0.0;
    double cpu = 0.0;
    long switches = 0;
    // Wake-ups per second of each thread that lived through the wait, in increasing order.
    std::vector<double> perThread;
  };
  std::vector<Figures> waits;
};

// One wait, measured for every group at once.
void MeasureOnce(double seconds, std::vector<Group>& groups) {
  std::vector<long> all;
  for (const Group& group : groups) all.insert(all.end(), group.threads.begin(), group.threads.end());
  const std::map<long, ThreadSample> before = SampleThreads(all);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::map<long, ThreadSample> after = SampleThreads(all);
  for (Group& group : groups) {
    Group::Figures f;
    f.elapsed = elapsed;
    for (const long thread : group.threads) {
      const auto b = before.find(thread);
      const auto a = after.find(thread);
      if (b == before.end() || a == after.end()) continue;
      f.cpu += a->second.cpu - b->second.cpu;
      f.switches += a->second.switches - b->second.switches;
      f.perThread.push_back(static_cast<double>(a->second.switches - b->second.switches) / elapsed);
    }
    std::sort(f.perThread.begin(), f.perThread.end());
    group.waits.push_back(std::move(f));
  }
}

double CorePercent(const Group::Figures& f, int each) {
  return 100.0 * f.cpu / f.elapsed / each;
}

void PrintGroup(const Group& group, const Group& floor, int count) {
  const int each = std::max(count, 1);
  size_t best = 0;
  double least = 1e30, most = 0.0;
  std::vector<double> ratios;
  for (size_t i = 0; i < group.waits.size(); ++i) {
    const double percent = CorePercent(group.waits[i], each);
    if (percent < CorePercent(group.waits[best], each)) best = i;
    least = std::min(least, percent);
    most = std::max(most, percent);
    const double floorPercent = CorePercent(floor.waits[i], each);
    if (floorPercent > 0.0) ratios.push_back(percent / floorPercent);
  }
  std::sort(ratios.begin(), ratios.end());
  char range[64];
  std::snprintf(range, sizeof range, "%.4f-%.4f", least, most);
  // The median ratio to the floor of the same wait, and its least and most.
  char ratio[64] = "1";
  if (&group != &floor && !ratios.empty()) {
    std::snprintf(ratio, sizeof ratio, "%.2f (%.2f-%.2f)", ratios[ratios.size() / 2], ratios.front(), ratios.back());
  }
  const Group::Figures& f = group.waits[best];
  std::printf("%-24s %6d %8.2f %10.2f %12.4f %17s %18s %10.1f %14.2f\n", group.label.c_str(), count, f.elapsed,
              f.cpu * 1e3, least, range, ratio, static_cast<double>(f.switches) / f.elapsed,
              static_cast<double>(f.switches) / f.elapsed / each);
  const std::vector<double>& rates = f.perThread;
  if (rates.empty()) {
    std::printf("  threads: none\n");
  } else {
    std::printf("  threads: %zu, wake-ups/s each: least %.1f, median %.1f, most %.1f\n", rates.size(), rates.front(),
                rates[rates.size() / 2], rates.back());
  }
  std::fflush(stdout);
}

// The program alone: every thread of the process, the main thread's own sleep left out.
void MeasureProgram(double seconds, int repetitions) {
  double best = 1e30;
  double bestElapsed = 1.0;
  long bestSwitches = 0;
  for (int i = 0; i < repetitions; ++i) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const double cpu = CpuSeconds(after) - CpuSeconds(before);
    if (cpu / elapsed < best / bestElapsed) {
      best = cpu;
      bestElapsed = elapsed;
      bestSwitches = after.ru_nvcsw - before.ru_nvcsw - 1;
    }
  }
  std::printf("%-24s %6d %8.2f %10.2f %12.4f %17s %18s %10.1f %14.2f\n", "program", 0, bestElapsed, best * 1e3,
              100.0 * best / bestElapsed, "", "", static_cast<double>(bestSwitches) / bestElapsed,
              static_cast<double>(bestSwitches) / bestElapsed);
  std::fflush(stdout);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> plugins;
  double seconds = 5.0;
  std::vector<int> counts{1, 8, 32};
  int repetitions = 3;
  bool audio = false;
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
    } else if (arg == "--audio") {
      audio = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!arg.empty() && arg[0] != '-') {
      plugins.push_back(arg);
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (plugins.empty() && kDefaultPlugin[0] != '\0') plugins.push_back(kDefaultPlugin);
  if (plugins.empty()) {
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
  // Two builds of one plug-in share a file name: the whole path tells them apart.
  std::vector<std::string> labels;
  for (const std::string& path : plugins) {
    const bool shared = std::count_if(plugins.begin(), plugins.end(),
                                      [&](const std::string& other) { return BaseName(other) == BaseName(path); }) > 1;
    labels.push_back(shared ? path : BaseName(path));
  }

  std::printf("%-24s %6s %8s %10s %12s %17s %18s %10s %14s\n", "what", "count", "seconds", "cpu_ms", "core_%/each",
              "range", "x_floor median", "wakeups/s", "wakeups/s/each");
  for (const int count : counts) {
    if (count == 0) {
      MeasureProgram(seconds, repetitions);
      continue;
    }
    std::vector<std::unique_ptr<VstRender::HostedEffect>> effects;
    std::vector<Group> groups;
    for (size_t p = 0; p < plugins.size(); ++p) {
      const std::map<long, long> before = OrvelTools::ThreadWakeUps();
      for (int i = 0; i < count; ++i) {
        auto effect = std::make_unique<VstRender::HostedEffect>();
        if (!effect->Load(plugins[p])) {
          std::fprintf(stderr, "vst-idle-cost: %s: %s\n", plugins[p].c_str(), effect->Error().c_str());
          return 1;
        }
        effect->Open(48000.0, 512);
        effect->Resume();
        effects.push_back(std::move(effect));
      }
      groups.push_back(Group{labels[p], NewThreads(before), {}});
    }
    const std::map<long, long> before = OrvelTools::ThreadWakeUps();
    auto sleepers = std::make_unique<CSleepers>(count);
    groups.push_back(Group{"floor (sleepers)", NewThreads(before), {}});
    std::unique_ptr<VstRender::CPacedAudio> player;
    if (audio) {
      player = std::make_unique<VstRender::CPacedAudio>(effects, 512, 48000.0);
      player->Start();
      // Listed before the floor, which stays the last group: the ratios are taken to it.
      groups.insert(groups.end() - 1, Group{"audio (host thread)", {player->ThreadId()}, {}});
    }
    // Settling: whatever was started just now is not idle cost.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int i = 0; i < repetitions; ++i) MeasureOnce(seconds, groups);
    for (const Group& group : groups) PrintGroup(group, groups.back(), count);
    player.reset();
    sleepers.reset();
    effects.clear();
  }
  return 0;
}

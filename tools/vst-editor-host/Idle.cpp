// The host's idle calls: timed and watched, counting the menus and dialogs they drive, sending --while-open's call once
// one has stayed; and the run's timeout.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

#include "EditorHostSupport.h"

namespace VstEditorHost {

namespace {

// Every idle call is timed: the longest is reported, and one that holds the host's thread for more than a second
// is reported by a watchdog as it happens.
std::atomic<int64_t> gIdleStartedNs{0};

// Idle calls made while each menu or dialog was on screen; the counts of those that went, in order, told at the end
// (the dialogs' own lines stay together).
struct ModalShown {
  int calls = 0;
  bool menu = false;
};

std::map<Window, ModalShown> gModalIdleCalls;

void CountModalIdleCall(Display* display) {
  const std::set<Window> shown = PluginModalWindows(display);
  for (auto it = gModalIdleCalls.begin(); it != gModalIdleCalls.end();) {
    if (shown.count(it->first)) {
      ++it;
      continue;
    }
    gModalReports.push_back(it->second.calls);
    it = gModalIdleCalls.erase(it);
  }
  for (const Window window : shown) {
    ModalShown& entry = gModalIdleCalls[window];
    if (entry.calls++ == 0) {
      XWindowAttributes attributes{};
      entry.menu = XGetWindowAttributes(display, window, &attributes) && attributes.override_redirect;
    }
  }
  if (!gWhileOpen) return;
  for (const auto& [window, entry] : gModalIdleCalls) {
    if (entry.calls < 10 || entry.menu != gWhileOpenMenu) continue;
    const std::function<void()> send = std::move(gWhileOpen);
    gWhileOpen = nullptr;
    gWhileOpenSent = true;
    char* name = nullptr;
    if (!entry.menu && XFetchName(display, window, &name) && name) std::printf("open: \"%s\"\n", name);
    if (name) XFree(name);
    send();
    break;
  }
}

}  // namespace

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::atomic<double> gLongestIdleMs{0};

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void StartIdleWatchdog() {
  std::thread([] {
    int64_t reported = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const int64_t started = gIdleStartedNs.load();
      if (started != 0 && started != reported && NowNs() - started > 1000000000) {
        reported = started;
        std::printf("watchdog: an effEditIdle call held the host for more than 1 s\n");
        std::fflush(stdout);
      }
    }
  }).detach();
}

void TimedIdle(VstRender::HostedEffect& effect) {
  const int64_t start = NowNs();
  gIdleStartedNs.store(start);
  effect.Dispatch(Vst::effEditIdle);
  gIdleStartedNs.store(0);
  const double ms = static_cast<double>(NowNs() - start) / 1e6;
  if (ms > gLongestIdleMs.load()) gLongestIdleMs.store(ms);
}

std::vector<int> gModalReports;

std::function<void()> gWhileOpen;

bool gWhileOpenMenu = false;

bool gWhileOpenSent = false;

void IdleFor(VstRender::HostedEffect& effect, Display* display, int calls) {
  constexpr int64_t kQuietNs = 800000000;  // a chain's next box may be slow to come on a loaded machine
  int64_t lastShown = 0;
  // Only something that answers them ends them: without it, a window that stays (the fine-edit panel) would
  // keep the host here for good.
  const bool answered = gAnswererDisplay.load() != nullptr || static_cast<bool>(gWhileOpen);
  for (int i = 0; i < calls || (answered && lastShown != 0 && !gWhileOpenSent && NowNs() - lastShown < kQuietNs); ++i) {
    TimedIdle(effect);
    XSync(display, False);
    CountModalIdleCall(display);
    if (!gModalIdleCalls.empty()) lastShown = NowNs();
    usleep(2000);
  }
}

void StartTimeout(int seconds) {
  if (seconds <= 0) return;
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::printf("timed out after %d s\n", seconds);
    std::fflush(stdout);
    _exit(3);
  }).detach();
}

}  // namespace VstEditorHost

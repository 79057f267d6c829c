// --gui-threads: two instances' editors opened, idled and closed over and over on host threads of their own while a
// worker loads states into both.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

#include "EditorHost.h"
#include "EditorHostSupport.h"
#include "Options.h"

namespace VstEditorHost {

int GuiThreads(const Options& o) {
  Display* probe = XOpenDisplay(nullptr);
  if (!probe) {
    std::fprintf(stderr, "vst-editor-host: no X display\n");
    return 77;
  }
  XSetErrorHandler(&CountXError);
#ifdef EDITOR_HOST_ASAN
  // Kept loaded to the end, as the other runs do: the font libraries' caches are checked where they are.
  dlopen(o.plugin.c_str(), RTLD_NOW | RTLD_NODELETE);
#endif
  VstRender::HostedEffect effects[2];
  std::vector<char> states[2][2];
  for (int i = 0; i < 2; ++i) {
    if (!effects[i].Load(o.plugin)) {
      std::fprintf(stderr, "vst-editor-host: %s\n", effects[i].Error().c_str());
      return 1;
    }
    effects[i].Open(44100.0, 256);
    effects[i].Resume();
    WantedState wanted;
    if (i == 0) wanted.skin = o.guiThreadSkin;
    for (int s = 0; s < 2; ++s) {
      wanted.engine = s == 0 ? 0.2f : 0.8f;
      states[i][s] = MakeChunk(effects[i], wanted);
    }
    effects[i].SetChunk(states[i][0]);
  }
  std::atomic<bool> stop{false};
  std::atomic<long> cycles[2] = {0, 0};
  std::atomic<long> boxes{0}, loads{0};
  auto gui = [&](int i) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), i * 700, 0, 700, 500, 0, 0, 0);
    XStoreName(display, host, kHostWindowName);
    XMapWindow(display, host);
    XSync(display, False);
    const bool waits = i == 0 && !o.guiThreadSkin.empty();
    while (!stop.load()) {
      Vst::ERect* rect = nullptr;
      effects[i].Dispatch(Vst::effEditGetRect, 0, 0, &rect);
      effects[i].Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host));
      // The box stays 200 ms once it shows (a slow machine's skin load may take a while to raise it).
      auto start = std::chrono::steady_clock::now();
      const auto opened = start;
      bool boxShown = false;
      while (MillisecondsSince(start) < (waits ? 200.0 : 10.0)) {
        effects[i].Dispatch(Vst::effEditIdle);
        if (waits && !boxShown) {
          XSync(display, False);
          boxShown = !PluginModalWindows(display).empty();
          if (boxShown) start = std::chrono::steady_clock::now();
          // Never shown: the cycle goes on without it.
          else if (MillisecondsSince(opened) < 2000.0)
            start = std::chrono::steady_clock::now();
        }
        usleep(2000);
      }
      if (boxShown) ++boxes;
      effects[i].Dispatch(Vst::effEditClose);
      ++cycles[i];
    }
    XDestroyWindow(display, host);
    XCloseDisplay(display);
  };
  std::thread first(gui, 0), second(gui, 1);
  // A load cancels a box that waits (as a close does): the first instance, whose box should wait, gets one load
  // in fifty.
  std::atomic<long> firstLoads{0};
  std::thread worker([&] {
    for (long n = 0; !stop.load(); ++n) {
      const int target = n % 50 == 49 ? 0 : 1;
      effects[target].SetChunk(states[target][(n / 2) % 2]);
      ++loads;
      if (target == 0) ++firstLoads;
      usleep(5000);
    }
  });
  std::this_thread::sleep_for(std::chrono::seconds(o.guiThreadSeconds));
  stop.store(true);
  worker.join();
  first.join();
  second.join();
  std::printf(
      "gui threads: %d s, cycles %ld and %ld, worker loads %ld (%ld into the first), boxes seen waiting on "
      "the first %ld\n",
      o.guiThreadSeconds, cycles[0].load(), cycles[1].load(), loads.load(), firstLoads.load(), boxes.load());
  std::fflush(stdout);
  for (auto& effect : effects) effect.Unload();
  XCloseDisplay(probe);
  std::printf("X errors: %d\n", gXErrors.load());
  std::fflush(stdout);
  return 0;
}

}  // namespace VstEditorHost

// --while-open: the host's call while a menu or dialog of the plug-in is open, and the end of such a run.
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tools/common/ProcessFigures.h"
#include "tools/vst-render/HostedEffect.h"

#include "EditorHost.h"
#include "EditorHostSupport.h"

namespace VstEditorHost {

// --while-open: the call the host sends while a menu or dialog is open.
void EditorHost::SendWhileOpen() {
  const std::string& op = mOptions.whileOpenOp;
  std::printf("%s sent while a %s was open\n", op.c_str(), mOptions.whileOpenKind.c_str());
  std::fflush(stdout);
  if (op == "editclose") {
    mEffect.Dispatch(Vst::effEditClose);
  } else if (op == "setchunk") {
    const std::vector<char> chunk = mEffect.GetChunk();
    std::printf("chunk %s\n", mEffect.SetChunk(chunk) ? "taken" : "refused");
  } else if (op == "setchunk-thread") {
    // A state with the first parameter moved, loaded by a worker thread while this one makes no call.
    Vst::AEffect* e = mEffect.Effect();
    const float before = e->getParameter(e, 0);
    const float moved = before < 0.5f ? 0.875f : 0.125f;
    e->setParameter(e, 0, moved);
    const float stored = e->getParameter(e, 0);  // as the parameter's steps have it
    const std::vector<char> chunk = mEffect.GetChunk();
    e->setParameter(e, 0, before);
    std::atomic<int> state{0};  // 1 taken, 2 refused
    std::thread worker([&] { state = mEffect.SetChunk(chunk) ? 1 : 2; });
    // The deadlock guard: a load that waits for this thread's next idle call never comes back.
    const int64_t giveUp = NowNs() + 5000000000LL;
    while (state.load() == 0 && NowNs() < giveUp) usleep(1000);
    if (state.load() == 0) {
      std::printf("watchdog: the state load from another thread waits for the GUI thread\n");
      std::fflush(stdout);
      std::_Exit(4);
    }
    worker.join();
    std::printf("chunk %s on another thread with no idle call meanwhile\n", state == 1 ? "taken" : "refused");
    std::printf("the engine's state applied before the call returned: %s\n",
                stored != before && std::fabs(e->getParameter(e, 0) - stored) < 1e-4f ? "yes" : "no");
  } else {
    mAudio.Stop();
    mEffect.Unload();
  }
  // As a host that idles no more after its call: what the call itself left behind.
  XSync(mDisplay, False);
  std::printf("at once after %s: menu and dialog windows %zu, descriptors %+ld\n", op.c_str(),
              PluginModalWindowsExisting(mDisplay), OrvelTools::OpenDescriptors() - mDescriptorsBefore);
}

// After --while-open's message: a few idle calls, what is left on screen, and the end of the run.
int EditorHost::EndAfterWhileOpen() {
  IdleFor(mEffect, mDisplay, 10);
  XSync(mDisplay, False);
  std::printf("menus and dialogs left on screen after %s: %zu\n", mOptions.whileOpenOp.c_str(),
              PluginModalWindows(mDisplay).size());
  mEffect.Dispatch(Vst::effEditClose);
  IdleFor(mEffect, mDisplay, 2);
  mAudio.Stop();
  mEffect.Unload();
  XSync(mDisplay, False);
  std::printf("X errors: %d\n", gXErrors.load());
  for (const int calls : gModalReports) std::printf("a menu or dialog stayed open across %d idle calls\n", calls);
  std::printf("longest effEditIdle call: %.1f ms\n", gLongestIdleMs.load());
  XCloseDisplay(mDisplay);
  return 0;
}

}  // namespace VstEditorHost

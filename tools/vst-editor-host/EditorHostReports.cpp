// The run's reports after the gestures: costs and picture, the close/open cycles and a fresh instance restoring the
// state.
#include <cstdio>
#include <vector>

#include "tools/common/ProcessFigures.h"
#include "tools/vst-render/HostedEffect.h"

#include "EditorHost.h"
#include "EditorHostSupport.h"
#include "Options.h"

namespace VstEditorHost {

// Prints the run's figures once the gestures are over: what idling and audio cost, what repeated
// closing and opening of the editor leaves behind, and whether a fresh instance given the first
// one's state shows the same hosted editor. The three steps share mEffect, mDisplay and mHost, and
// hand back kGoOn to let the run continue; only a fresh instance that fails to load yields 1.
// Findings such as too much growth are printed and do not change the return value. The restore
// step leaves the first editor closed, while the cycles begin by closing an open one, so the
// cycles belong before it.
int EditorHost::ReportCosts() {
  const Options& o = mOptions;
  if (o.chunkRounds > 0) ChunkRace(mEffect, mDisplay, o.chunkRounds);
  if (!o.stateOrder.empty()) StateOrder(mEffect, mDisplay, mHost, o.stateOrder);
  // With no idle calls asked for, the mean is given as 0.0 instead of dividing by zero.
  std::printf("effEditIdle: mean %.3f ms over %d calls with audio running\n",
              o.idleCalls ? mIdleTotal / o.idleCalls : 0.0, o.idleCalls);

  std::printf("audio-thread allocations with the editor open: %ld in %ld blocks\n", mAudio.Allocations(),
              mAudio.Blocks());
  // Stopped only now, so the state loads above ran against live audio and count in the allocation
  // figures.
  mAudio.Stop();
  if (!o.dialogPrefix.empty())
    std::printf("audio: longest gap between blocks %.1f ms, %s, silent blocks after the first sound: %ld\n",
                mAudio.LongestGapMs(), mAudio.LongestGapMs() < 100 ? "uninterrupted" : "held up",
                mAudio.SilentBlocks());

  // Waits until the server has handled the requests queued on this connection, so the pixels read
  // below are not out of date.
  XSync(mDisplay, False);
  if (o.colour >= 0)
    std::printf("pixels not #%06lx: %ld of %d\n", static_cast<unsigned long>(o.colour),
                PixelsNotOf(mDisplay, mHost, mWidth, mHeight, static_cast<unsigned long>(o.colour)), mWidth * mHeight);
  if (!o.png.empty())
    std::printf("png: %s %s\n", o.png.c_str(),
                WritePng(mDisplay, mHost, mWidth, mHeight, o.png) ? "written" : "failed");
  return kGoOn;
}

int EditorHost::CloseAndOpenCycles() {
  const Options& o = mOptions;
  if (o.cycles <= 0) return kGoOn;
  long residentAtTwo = 0, residentAtLast = 0, heapAtTwo = 0, heapAtLast = 0;
  // Descriptors, threads and the server's top-level windows (every client's) after cycle 2 and the last.
  long descriptorsAtTwo = 0, threadsAtTwo = 0;
  int windowsAtTwo = 0;
  // Each pass closes first and opens last, so the editor is open again when the loop ends.
  for (int i = 1; i <= o.cycles; ++i) {
    mEffect.Dispatch(Vst::effEditClose);
    IdleFor(mEffect, mDisplay, 2);
    // The second editor closes while the first is already closed, so for a moment neither is open,
    // and it is back before the first reopens.
    if (mSecond) {
      mSecond->Dispatch(Vst::effEditClose);
      IdleFor(*mSecond, mDisplay, 2);
      mSecond->Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mSecondHost));
      IdleFor(*mSecond, mDisplay, 3);
    }
    mEffect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mHost));
    IdleFor(mEffect, mDisplay, 3);
    // The baseline is taken after the second cycle, so one-time costs of the first do not count as
    // growth: with 10 cycles, the growth covers the last 8.
    if (i == 2) {
      residentAtTwo = ResidentKiB();
      heapAtTwo = LiveHeapKiB();
      descriptorsAtTwo = OrvelTools::OpenDescriptors();
      threadsAtTwo = OrvelTools::StatusField("Threads");
      windowsAtTwo = static_cast<int>(ChildrenOf(mDisplay, DefaultRootWindow(mDisplay)).size());
    }
    residentAtLast = ResidentKiB();
    heapAtLast = LiveHeapKiB();
  }
  std::printf("cycles: %d, resident KiB after cycle 2: %ld, after cycle %d: %ld\n", o.cycles, residentAtTwo, o.cycles,
              residentAtLast);
  // With a single cycle the baselines were never taken, so there is nothing to compare.
  if (o.cycles >= 2) {
    XSync(mDisplay, False);
    std::printf("descriptors after cycle 2: %ld, after cycle %d: %ld; threads: %ld, %ld; top-level windows: %d, %zu\n",
                descriptorsAtTwo, o.cycles, OrvelTools::OpenDescriptors(), threadsAtTwo,
                OrvelTools::StatusField("Threads"), windowsAtTwo,
                ChildrenOf(mDisplay, DefaultRootWindow(mDisplay)).size());
  }
  // LiveHeapKiB gives -1 where the allocator cannot tell.
  if (heapAtLast >= 0)
    std::printf("live heap KiB after cycle 2: %ld, after cycle %d: %ld\n", heapAtTwo, o.cycles, heapAtLast);
  if (o.maxGrowth >= 0) {
    const bool heap = heapAtLast >= 0;
    // The live heap is preferred to resident memory. With a margin of 256, going from 9000 to 9200
    // KiB is a growth of 200 and within it; shrinking gives a negative growth, which passes too.
    const long growth = heap ? heapAtLast - heapAtTwo : residentAtLast - residentAtTwo;
    std::printf("%s growth %s\n", heap ? "live heap" : "resident",
                growth <= o.maxGrowth ? "within the margin" : "too large");
  }
  if (o.colour >= 0)
    std::printf("after the cycles, pixels not #%06lx: %ld\n", static_cast<unsigned long>(o.colour),
                PixelsNotOf(mDisplay, mHost, mWidth, mHeight, static_cast<unsigned long>(o.colour)));
  return kGoOn;
}

// A host saving the project, then opening it in a fresh instance: state first, editor after.
int EditorHost::RestoreInAFreshInstance() {
  const Options& o = mOptions;
  if (!o.restoreFresh) return kGoOn;
  // State and picture are both taken while the first editor is still open, since closing it may
  // take the hosted window away.
  const std::vector<char> chunk = mEffect.GetChunk();
  const std::vector<Window> before =
      o.hostedTitle.empty() ? std::vector<Window>{} : HostedWindows(mDisplay, o.hostedTitle);
  const std::vector<unsigned long> picture =
      before.empty() ? std::vector<unsigned long>{} : PixelsOf(mDisplay, before.front());
  mEffect.Dispatch(Vst::effEditClose);
  IdleFor(mEffect, mDisplay, 10);
  // Windows still counted here would also turn up in the search for the restored ones below.
  std::printf("first editor closed, hosted windows left: %zu\n", HostedWindows(mDisplay, o.hostedTitle).size());
  VstRender::HostedEffect fresh;
  if (!fresh.Load(o.plugin)) {
    std::fprintf(stderr, "vst-editor-host: fresh instance: %s\n", fresh.Error().c_str());
    return 1;
  }
  fresh.Open(44100.0, 256);
  fresh.Resume();
  std::printf("fresh instance: chunk of %zu bytes %s\n", chunk.size(), fresh.SetChunk(chunk) ? "taken" : "refused");
  Vst::ERect* freshRect = nullptr;
  fresh.Dispatch(Vst::effEditGetRect, 0, 0, &freshRect);
  const Window freshHost = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0,
                                               static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 0, 0, 0);
  XStoreName(mDisplay, freshHost, kHostWindowName);
  XMapWindow(mDisplay, freshHost);
  // The window must exist on the server before its id goes to the plug-in, which may use a
  // connection of its own.
  XSync(mDisplay, False);
  fresh.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(freshHost));
  IdleFor(fresh, mDisplay, 60);
  const std::vector<Window> restored = HostedWindows(mDisplay, o.hostedTitle);
  ReportHosted(mDisplay, restored, o.dialogPrefix, mHostedCount);
  // The vectors must match entirely, so a single differing pixel gives "no".
  if (!restored.empty() && !picture.empty())
    std::printf("restored hosted editor looks like the first instance's: %s\n",
                PixelsOf(mDisplay, restored.front()) == picture ? "yes" : "no");
  // The editor closes before the window it was opened in is destroyed.
  fresh.Dispatch(Vst::effEditClose);
  IdleFor(fresh, mDisplay, 5);
  XDestroyWindow(mDisplay, freshHost);
  return kGoOn;
}

}  // namespace VstEditorHost

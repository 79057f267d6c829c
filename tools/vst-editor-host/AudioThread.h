#pragma once
// The host's audio thread, counting what the plug-in allocates there.

#include <atomic>
#include <thread>

#include "tools/vst-render/HostedEffect.h"

#include "EditorHostSupport.h"

namespace VstEditorHost {

// Audio on its own thread, as a host runs it, counting what the plug-in allocates there.
class AudioThread {
 public:
  explicit AudioThread(VstRender::HostedEffect& effect) : mEffect(effect) {}
  ~AudioThread() { Stop(); }
  void Start();
  void Stop();
  void SetSilent(bool silent) { mSilent = silent; }
  long Allocations() const { return mAllocations; }
  long Blocks() const { return mBlocks; }
  // The longest time between the starts of two blocks, and the silent output blocks once sound came out: a
  // plug-in that holds its audio behind the editor shows both.
  double LongestGapMs() const { return mLongestGapMs; }
  long SilentBlocks() const { return mSilentBlocks; }

 private:
  void Run();

  VstRender::HostedEffect& mEffect;
  std::thread mThread;
  std::atomic<bool> mRunning{false};
  std::atomic<bool> mSilent{false};
  std::atomic<long> mAllocations{0};
  std::atomic<long> mBlocks{0};
  std::atomic<double> mLongestGapMs{0};
  std::atomic<long> mSilentBlocks{0};
  // Only the process's first block settles what a first block may set up: a restart's first block is counted,
  // as it is the one a host's restart exercises.
  bool mSettled = false;
};

}  // namespace VstEditorHost

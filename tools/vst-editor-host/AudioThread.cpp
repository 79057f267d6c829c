// The host's audio thread: noise or silence through process, the plug-in's allocations there and the gaps between
// blocks.
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "tests/support/AllocCounter.h"

#include "AudioThread.h"
#include "EditorHostSupport.h"

namespace VstEditorHost {

// Start spawns one thread that feeds the effect block after block until Stop clears the flag and
// joins it. The counters and mSettled are members and carry over a restart; buffers, seed and
// sounding begin anew in Run.
void AudioThread::Start() {
  if (mRunning) return;
  mRunning = true;
  mThread = std::thread([this] { Run(); });
}

void AudioThread::Stop() {
  mRunning = false;
  if (mThread.joinable()) mThread.join();
}

void AudioThread::Run() {
  const int frames = mEffect.blockSize;
  const int ins = mEffect.Effect()->numInputs, outs = mEffect.Effect()->numOutputs;
  std::vector<std::vector<float>> in(static_cast<size_t>(ins), std::vector<float>(static_cast<size_t>(frames)));
  std::vector<std::vector<float>> out(static_cast<size_t>(outs), std::vector<float>(static_cast<size_t>(frames)));
  std::vector<float*> inPtr, outPtr;
  for (auto& c : in) inPtr.push_back(c.data());
  for (auto& c : out) outPtr.push_back(c.data());
  uint32_t seed = 1;
  // After silence the latency's silent blocks are no dropout.
  bool sounding = false;
  auto last = std::chrono::steady_clock::now();
  while (mRunning) {
    const double gap = MillisecondsSince(last);
    last = std::chrono::steady_clock::now();
    // The first block's gap is left out, and as Run sets last afresh, the time between a Stop and
    // a Start is no gap either.
    if (mSettled && gap > mLongestGapMs) mLongestGapMs = gap;
    if (mSilent) sounding = false;
    for (auto& c : in)
      for (float& s : c) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits give 0 to just under 1, so the noise stays within -0.125 and 0.125.
        s = mSilent ? 0.0f : 0.25f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
      }
    OrvelTest::AllocScope scope;
    mEffect.Process(inPtr.data(), outPtr.data(), frames);
    if (mSettled) mAllocations += static_cast<long>(scope.Allocations());
    mSettled = true;
    bool silent = true;
    for (const auto& c : out)
      for (const float sample : c) silent = silent && sample == 0.0f;
    if (sounding && silent && !mSilent) ++mSilentBlocks;
    sounding = sounding || !silent;
    ++mBlocks;
    // 256 frames at 44100 Hz sleep 5804 microseconds; the measured gap holds this sleep and the
    // block's work.
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(1e6 * frames / mEffect.sampleRate)));
  }
}

}  // namespace VstEditorHost

/*
 * Runs a set of hosted effects on one thread at the pace of real time. Each pass refills the
 * shared noise inputs, runs the effects in turn on the same buffers, then sleeps to a deadline one
 * block further on. Stop, which the destructor also calls, clears the running flag and joins, so a
 * block in progress is finished first. The effects are held by reference: their vector must
 * outlive this object and stay unchanged while the thread runs.
 */
#pragma once
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

namespace VstRender {

// A host's audio thread: every instance processes one block of noise in turn, then the thread sleeps until the
// next block is due, so the plug-ins see audio at real time.
class CPacedAudio {
 public:
  CPacedAudio(std::vector<std::unique_ptr<HostedEffect>>& effects, int frames, double rate)
      : mEffects(effects), mFrames(frames), mRate(rate) {}
  CPacedAudio(const CPacedAudio&) = delete;
  CPacedAudio& operator=(const CPacedAudio&) = delete;
  ~CPacedAudio() { Stop(); }

  // Waits until Run has stored its kernel thread id, so that ThreadId() is usable on return.
  void Start() {
    mRunning = true;
    mThread = std::thread([this] { Run(); });
    while (mThreadId.load() == 0) std::this_thread::yield();
  }
  void Stop() {
    mRunning = false;
    if (mThread.joinable()) mThread.join();
  }
  // Processor time of the thread so far (0 once stopped).
  double CpuSeconds() {
    clockid_t clock{};
    timespec now{};
    if (!mThread.joinable() || pthread_getcpuclockid(mThread.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &now) != 0)
      return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
  long ThreadId() const { return mThreadId.load(); }

 private:
  void Run() {
    mThreadId = static_cast<long>(syscall(SYS_gettid));
    int channels = 1;
    // The buffers are shared, so they need as many channels as the widest effect.
    for (const auto& effect : mEffects)
      channels = std::max({channels, effect->Effect()->numInputs, effect->Effect()->numOutputs});
    std::vector<std::vector<float>> in(static_cast<std::size_t>(channels),
                                       std::vector<float>(static_cast<std::size_t>(mFrames)));
    std::vector<std::vector<float>> out(in);
    std::vector<float*> inPtr, outPtr;
    for (auto& c : in) inPtr.push_back(c.data());
    for (auto& c : out) outPtr.push_back(c.data());
    std::uint32_t seed = 1;
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(mFrames / mRate));
    auto due = Clock::now();
    while (mRunning) {
      for (auto& c : in)
        for (float& s : c) {
          seed = seed * 1664525u + 1013904223u;
          // The top 24 bits of the seed fit a float exactly; the result lies within -0.125 to
          // 0.125.
          s = 0.25f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
        }
      for (auto& effect : mEffects) effect->Process(inPtr.data(), outPtr.data(), mFrames);
      // Advancing the old deadline, not the current time, keeps lateness from adding up: 480
      // frames at 48000 Hz stay 10 ms apart on average.
      due += period;
      std::this_thread::sleep_until(due);
    }
  }

  std::vector<std::unique_ptr<HostedEffect>>& mEffects;
  const int mFrames;
  const double mRate;
  std::thread mThread;
  std::atomic<bool> mRunning{false};
  std::atomic<long> mThreadId{0};
};

}  // namespace VstRender

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/bypass/CFilterBypassManager.h"
#include "dsp/streams/CAudioStreams.h"
#include "tests/dsp/FakeDelayFilter.h"
#include "tests/support/AllocCounter.h"

using namespace Orvel::Audio::DSP;
using DSPTest::CFakeDelay;

namespace {

constexpr double kRate = 44100.0;
constexpr int kLatency = 128;
constexpr float kWet = 0.5f;  // the fake filter's gain, so processed and dry differ

// Drives a manager over a mono delay filter and keeps the whole output.
struct Rig {
  explicit Rig(int latency = kLatency, int maxBlock = 64) : filter(1, latency, kWet) {
    filter.Init(CFilterConfig{false, maxBlock, 1, -1, 1, 1}, kRate);
    filter.SetTail(-1);
  }
  void Start(bool bypassed = false) {
    manager.SetBypass(bypassed);
    manager.Init(&filter, 64, kRate);
    manager.SetFadeTime(10.0);
  }
  // Runs blocks of n samples of the given input (a function of the absolute sample index).
  template <class Input>
  void Run(int samples, int n, Input input, bool silent = false) {
    std::vector<float> in(n), out(n);
    CAudioStream inStream(in.data(), n), outStream(out.data(), n);
    CAudioStreams ins(1, &inStream, false), outs(1, &outStream, false);
    for (int done = 0; done < samples; done += n) {
      for (int k = 0; k < n; ++k) in[k] = silent ? 0.0f : input(position + k);
      CProcessContext c;
      c.inputs = &ins;
      c.outputs = &outs;
      c.samplesCount = n;
      const bool steady = manager.GetState() == CFilterBypassManager::kSteady && manager.IsActive();
      const float* inBuffer = in.data();
      float* outBuffer = out.data();
      if (silent) {
        manager.ProcessSilent(c);
      } else if (plain && manager.ProcessPlain(c, &inBuffer, 1, &outBuffer, 1)) {
        EXPECT_TRUE(steady) << position;
        ++plainTaken;
      } else {
        EXPECT_FALSE(plain && steady) << position;
        manager.Process(c);
      }
      output.insert(output.end(), out.begin(), out.end());
      states.push_back(manager.GetState());
      position += n;
    }
  }
  CFakeDelay filter;
  CFilterBypassManager manager;
  std::vector<float> output;
  std::vector<int> states;
  int position = 0;
  // Every block that is not silent is offered as plain buffers first.
  bool plain = false;
  int plainTaken = 0;
};

float One(int) {
  return 1.0f;
}

}  // namespace

TEST(BypassManager, FadeIncrementNeverShorterThanTheLatency) {
  struct Case {
    double rate, ms;
    int latency;
    float increment;
  } cases[] = {
      {44100, 10, 128, 1.0f / 441}, {44100, 10, 1024, 1.0f / 1024}, {44100, 10, 0, 0.0f},
      {0, 10, 128, 0.0f},           {44100, 0, 128, 0.0f},          {96000, 1, 16, 1.0f / 96},
  };
  for (const auto& c : cases) {
    CFakeDelay filter(1, c.latency, 1.0f);
    filter.Init(CFilterConfig{}, c.rate);
    CFilterBypassManager manager;
    manager.Init(&filter, 64, c.rate);
    manager.SetFadeTime(c.ms);
    EXPECT_FLOAT_EQ(manager.GetFadeIncrement(), c.increment) << c.rate << " " << c.ms << " " << c.latency;
  }
}

TEST(BypassManager, BypassFadesOutputThenFilterInput) {
  Rig rig;
  rig.Start();
  rig.Run(1024, 64, One);  // settle: the filter's output is kWet after its latency
  ASSERT_FLOAT_EQ(rig.output.back(), kWet);
  rig.output.clear();
  rig.states.clear();

  rig.manager.SetBypass(true);
  EXPECT_EQ(rig.manager.GetState(), CFilterBypassManager::kOutputFade);
  rig.Run(64 * 30, 64, One);
  // Output fade: sample k weighs the processed side by 1 - k/441, so it moves from kWet to dry 1.
  EXPECT_FLOAT_EQ(rig.output[0], kWet);
  EXPECT_NEAR(rig.output[220], kWet + (1.0f - kWet) * 220.0f / 441.0f, 1e-5);
  EXPECT_NEAR(rig.output[440], 1.0f - (1.0f - kWet) / 441.0f, 1e-5);
  for (size_t k = 441; k < rig.output.size(); ++k) ASSERT_FLOAT_EQ(rig.output[k], 1.0f) << k;
  // Then the filter's input fades out over the next 441 samples, and the manager rests bypassed.
  const auto& seen = rig.filter.seen;
  const size_t fadeStart = 1024 + 448;  // the input fade begins with the block after the output fade
  EXPECT_FLOAT_EQ(seen[fadeStart], 1.0f);
  EXPECT_NEAR(seen[fadeStart + 220], 1.0f - 220.0f / 441.0f, 1e-5);
  EXPECT_EQ(rig.states[5], CFilterBypassManager::kOutputFade);
  EXPECT_EQ(rig.states[6], CFilterBypassManager::kInputFade);
  EXPECT_EQ(rig.states.back(), CFilterBypassManager::kSteady);
  EXPECT_FALSE(rig.manager.IsActive());
  EXPECT_EQ(seen.back(), 0.0f);  // steady bypass: the filter runs on silence
}

TEST(BypassManager, DryOutputIsTheInputDelayedByTheLatency) {
  Rig rig;
  rig.Start(true);  // bypass before the first block: no fade, already dry
  EXPECT_EQ(rig.manager.GetState(), CFilterBypassManager::kSteady);
  rig.Run(256, 64, [](int i) { return i == 0 ? 1.0f : 0.0f; });
  for (int k = 0; k < 256; ++k) ASSERT_FLOAT_EQ(rig.output[k], k == kLatency ? 1.0f : 0.0f) << k;
}

// The dry side of a fade starts from the input that came before the bypass, whatever the block length
// (shorter than the latency, equal, longer).
TEST(BypassManager, BypassFromSteadyPlaysTheInputOfEarlierBlocks) {
  const auto input = [](int i) { return 1.0f + static_cast<float>(i % 1000) * 0.001f; };
  for (int n : {64, 128, 300, 512}) {
    Rig rig(kLatency, n);
    rig.Start();
    rig.Run(4 * n, n, input);
    rig.output.clear();
    const int start = rig.position;
    rig.manager.SetBypass(true);
    rig.Run(n, n, input);
    // Both sides are the input delayed by the latency: the filter's times kWet, the dry one as it is.
    for (int k = 0; k < n; ++k) {
      const float f = static_cast<float>(std::min(k, 441)) / 441.0f;
      ASSERT_NEAR(rig.output[k], input(start + k - kLatency) * (kWet * (1.0f - f) + f), 1e-5) << n << " " << k;
    }
  }
}

// Blocks shorter than the prepared size keep the dry history in a ring while the filter runs steadily; blocks of
// silence between them, and the ring's wrap, must leave the same history a fade then plays.
TEST(BypassManager, BypassAfterLongSteadyRunPlaysTheInputOfEarlierBlocks) {
  const auto input = [](int i) { return 1.0f + static_cast<float>(i % 997) * 0.001f; };
  for (int n : {16, 48, 64}) {
    Rig rig;
    rig.Start();
    std::vector<float> fed;
    const auto run = [&](int blocks, bool silent) {
      for (int b = 0; b < blocks; ++b)
        for (int k = 0; k < n; ++k) fed.push_back(silent ? 0.0f : input(rig.position + b * n + k));
      rig.Run(blocks * n, n, input, silent);
    };
    run(37, false);
    run(3, true);
    run(5, false);
    rig.output.clear();
    const int start = rig.position;
    rig.manager.SetBypass(true);
    run(256 / n + 1, false);
    for (int k = 0; k < 256; ++k) {
      const float f = static_cast<float>(std::min(k, 441)) / 441.0f;
      const float delayed = fed[static_cast<size_t>(start + k - kLatency)];
      ASSERT_NEAR(rig.output[k], delayed * (kWet * (1.0f - f) + f), 1e-5) << n << " " << k;
    }
  }
}

// A host channel read with a stride (interleaved frames) keeps the same history, also where a block is split by
// the ring's end.
TEST(BypassManager, StridedInputKeepsTheSameHistory) {
  const auto input = [](int i) { return 1.0f + static_cast<float>(i % 991) * 0.001f; };
  constexpr int n = 40;
  Rig rig;
  rig.Start();
  std::vector<float> frames(2 * n), out(n), fed;
  CAudioStream inStream(frames.data(), 2 * n, 2), outStream(out.data(), n);
  CAudioStreams ins(1, &inStream, false), outs(1, &outStream, false);
  std::vector<float> heard;
  for (int b = 0; b < 20; ++b) {
    if (b == 13) rig.manager.SetBypass(true);
    for (int k = 0; k < n; ++k) {
      frames[2 * k] = input(b * n + k);
      frames[2 * k + 1] = -7.0f;
      fed.push_back(frames[2 * k]);
    }
    CProcessContext c;
    c.inputs = &ins;
    c.outputs = &outs;
    c.samplesCount = n;
    rig.manager.Process(c);
    if (b >= 13) heard.insert(heard.end(), out.begin(), out.end());
  }
  for (int k = 0; k < static_cast<int>(heard.size()); ++k) {
    const float f = static_cast<float>(std::min(k, 441)) / 441.0f;
    const float delayed = fed[static_cast<size_t>(13 * n + k - kLatency)];
    ASSERT_NEAR(heard[k], delayed * (kWet * (1.0f - f) + f), 1e-5) << k;
  }
}

// Steady blocks handed over as plain buffers keep the same dry history, so fades and bypass play the same input,
// whether the filter takes them plain or through its streams; blocks during fades or bypass are refused.
TEST(BypassManager, PlainBlocksGiveWhatStreamedBlocksGive) {
  const auto input = [](int i) { return 1.0f + static_cast<float>(i % 983) * 0.001f; };
  for (const bool takesPlain : {false, true}) {
    for (const int n : {16, 64}) {
      Rig streamed(kLatency, n), plain(kLatency, n);
      plain.plain = true;
      plain.filter.takesPlain = takesPlain;
      streamed.Start();
      plain.Start();
      for (int b = 0; b < 120; ++b) {
        // Bypassed from block 30 to 60 and from 100 on; a silent block now and then.
        const bool bypass = (b >= 30 && b < 60) || b >= 100;
        const bool silent = b % 13 == 12;
        for (Rig* rig : {&streamed, &plain}) {
          rig->manager.SetBypass(bypass);
          rig->Run(n, n, input, silent);
        }
      }
      EXPECT_EQ(plain.output, streamed.output) << takesPlain << " " << n;
      EXPECT_EQ(plain.filter.seen, streamed.filter.seen) << takesPlain << " " << n;
      EXPECT_GT(plain.plainTaken, 0) << n;
      EXPECT_EQ(plain.filter.plainBlocks, takesPlain ? plain.plainTaken : 0) << n;
    }
  }
}

TEST(BypassManager, WithoutLatencyTheDrySignalIsTheInput) {
  Rig rig(0);
  rig.Start(true);
  rig.Run(64, 64, [](int i) { return float(i); });
  for (int k = 0; k < 64; ++k) ASSERT_FLOAT_EQ(rig.output[k], float(k));
  EXPECT_EQ(rig.manager.GetFadeIncrement(), 0.0f);
  rig.manager.SetBypass(false);  // no fade possible: switches at once
  EXPECT_EQ(rig.manager.GetState(), CFilterBypassManager::kSteady);
  EXPECT_TRUE(rig.manager.IsActive());
}

TEST(BypassManager, ReversalMidFadeTurnsBackFromWhereItStands) {
  Rig rig;
  rig.Start();
  rig.Run(1024, 64, One);
  rig.output.clear();
  rig.manager.SetBypass(true);
  rig.Run(192, 64, One);
  const float reached = rig.manager.GetFadePosition();
  EXPECT_NEAR(reached, 1.0f - 192.0f / 441.0f, 1e-5);

  rig.manager.SetBypass(false);
  EXPECT_EQ(rig.manager.GetState(), CFilterBypassManager::kOutputFade);
  EXPECT_FLOAT_EQ(rig.manager.GetFadePosition(), reached);
  EXPECT_GT(rig.manager.GetFadeIncrement(), 0.0f);
  rig.Run(320, 64, One);
  EXPECT_EQ(rig.manager.GetState(), CFilterBypassManager::kSteady);
  EXPECT_TRUE(rig.manager.IsActive());
  // No input fade happened: the filter saw the full input throughout.
  for (float x : rig.filter.seen) ASSERT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(rig.output.back(), kWet);
  // The output moved continuously: no step larger than one fade increment of the level difference.
  for (size_t k = 1; k < rig.output.size(); ++k)
    ASSERT_LE(std::abs(rig.output[k] - rig.output[k - 1]), (1.0f - kWet) / 441.0f + 1e-6f) << k;
}

TEST(BypassManager, RepeatedRequestChangesNothing) {
  Rig rig;
  rig.Start();
  rig.manager.SetBypass(false);
  EXPECT_EQ(rig.manager.GetState(), CFilterBypassManager::kSteady);
  rig.manager.SetBypass(true);
  const float increment = rig.manager.GetFadeIncrement();
  rig.manager.SetBypass(true);
  EXPECT_EQ(rig.manager.GetFadeIncrement(), increment);
  EXPECT_EQ(rig.manager.GetState(), CFilterBypassManager::kOutputFade);
}

TEST(BypassManager, SilenceWhileBypassedPlaysOutTheDelayedInput) {
  Rig rig;
  rig.Start(true);
  rig.Run(64, 64, One);
  rig.output.clear();
  rig.Run(256, 64, One, true);
  // The first 64 delayed samples are still the earlier ones (zeros: the history started silent),
  // then the 64 ones of the first block, then zeros.
  for (int k = 0; k < 256; ++k) ASSERT_FLOAT_EQ(rig.output[k], (k >= 64 && k < 128) ? 1.0f : 0.0f) << k;
}

TEST(BypassManager, SilenceDuringTheOutputFadeCompletesIt) {
  Rig rig;
  rig.Start();
  rig.Run(1024, 64, One);
  rig.manager.SetBypass(true);
  rig.Run(64 * 8, 64, One, true);
  EXPECT_EQ(rig.manager.GetState(), CFilterBypassManager::kInputFade);
  EXPECT_FLOAT_EQ(rig.manager.GetFadePosition(), 1.0f);
  // While silent the input fade holds still.
  rig.Run(64 * 20, 64, One, true);
  EXPECT_EQ(rig.manager.GetState(), CFilterBypassManager::kInputFade);
}

TEST(BypassManager, LatencyChangeMovesTheDryDelay) {
  Rig rig;
  rig.Start(true);
  rig.Run(64, 64, [](int) { return 0.0f; });
  rig.filter.SetDelay(32);
  rig.filter.Init(CFilterConfig{false, 64, 1, -1, 1, 1}, kRate);  // the filter's latency is now 32
  rig.output.clear();
  const int start = rig.position;
  rig.Run(128, 64, [start](int i) { return i == start ? 1.0f : 0.0f; });
  for (int k = 0; k < 128; ++k) ASSERT_FLOAT_EQ(rig.output[k], k == 32 ? 1.0f : 0.0f) << k;
  EXPECT_FLOAT_EQ(rig.manager.GetFadeIncrement(), -1.0f / 441);  // kept from SetFadeTime
}

TEST(BypassManager, WithoutFilterNothingHappens) {
  CFilterBypassManager manager;
  manager.Init(nullptr, 64, kRate);
  CProcessContext c;
  c.samplesCount = 64;
  manager.Process(c);
  EXPECT_FALSE(manager.ProcessSilent(c));
}

TEST(BypassManager, BlocksAllocateNothingAfterInit) {
  Rig rig;
  rig.Start();
  std::vector<float> in(64, 1.0f), out(64);
  CAudioStream inStream(in.data(), 64), outStream(out.data(), 64);
  CAudioStreams ins(1, &inStream, false), outs(1, &outStream, false);
  CProcessContext c;
  c.inputs = &ins;
  c.outputs = &outs;
  c.samplesCount = 64;
  OrvelTest::AllocScope scope;
  for (int round = 0; round < 2; ++round) {
    rig.manager.SetBypass(round == 0);
    for (int b = 0; b < 20; ++b) rig.manager.Process(c);
    for (int b = 0; b < 4; ++b) rig.manager.ProcessSilent(c);
  }
  EXPECT_EQ(scope.Allocations(), 0u);
}

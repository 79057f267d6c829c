// The meter kernel's multi-step shortcuts against the single follower steps they replace, bit for bit.
// Only its steps are used here, not the block entry it defines.
#pragma GCC diagnostic ignored "-Wunused-function"
#include "dsp/analysis/PeakMeterKernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

using namespace Orvel::Audio::DSP::Algorithm;

namespace {

V8 Lanes(const float (&lanes)[kMeterChunk]) {
  V8 v;
  std::memcpy(&v, lanes, sizeof v);
  return v;
}

}  // namespace

// Past the hold with inputs close below and above the held level: releasing, rising within the chunk, equal
// inputs after a rise, and counting the hold again from the last rise give the eight steps' envelope and count.
TEST(PeakMeterSteps, ReleaseThenHoldIsEightSteps) {
  std::uint32_t seed = 7;
  const auto uniform = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  int taken = 0;
  for (const int hold : {7, 8, 40}) {
    CMeterFollowerSettings s;
    s.Set(0.99999f, 0, hold);
    for (int round = 0; round < 4000; ++round) {
      const float e = 1e-3f + uniform();
      float lanes[kMeterChunk];
      for (float& lane : lanes) lane = e * (0.8f + 0.25f * uniform());
      if (round % 5 == 0) lanes[5] = lanes[3];  // ties after a rise
      if (round % 7 == 1) lanes[0] = e;         // an input equal to the held level does not rise
      const V8 v = Lanes(lanes);
      const int counter = hold - 1 + round % 3;
      CStep fast{e, counter}, steps{e, counter};
      if (!fast.ReleaseThenHold(s, v)) {
        EXPECT_TRUE(counter < hold || hold < kMeterChunk) << counter << " " << hold;
        continue;
      }
      ++taken;
      for (int j = 0; j < kMeterChunk; ++j) steps.Advance(s, v[j]);
      ASSERT_EQ(fast.envelope, steps.envelope) << round;
      ASSERT_EQ(fast.counter, steps.counter) << round;
    }
  }
  EXPECT_GT(taken, 4000);
}

// Inputs that are not normal and finite, and an attack, leave the chunk to the single steps.
TEST(PeakMeterSteps, ReleaseThenHoldDeclinesWhatItCannotCompose) {
  CMeterFollowerSettings s;
  s.Set(0.9999f, 0, 16);
  CMeterFollowerSettings withAttack;
  withAttack.Set(0.9999f, 0.5f, 16);
  const float odd[] = {0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  for (const float x : odd) {
    const V8 v = Lanes({0.5f, 0.5f, 0.5f, x, 0.5f, 0.5f, 0.5f, 0.5f});
    CStep step{0.6f, 20};
    EXPECT_FALSE(step.ReleaseThenHold(s, v)) << x;
    EXPECT_EQ(step.envelope, 0.6f);
    EXPECT_EQ(step.counter, 20);
  }
  CStep step{0.6f, 20};
  EXPECT_FALSE(step.ReleaseThenHold(withAttack, Lanes({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f})));
}

/*
 * Tests the engine directly, first the kernel it designs and then the audio it produces. An engine
 * is prepared for a rate, given the raw parameter array and then either read through its kernel or
 * run on a sine. The gain is not part of the kernel, so the audio test multiplies it in
 * separately.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "filters/tovraeq/CTovraEQEngine.h"
#include "tests/equalizer/TovraEQTestUtil.h"

using namespace PluginsFilters;
using TovraEQTest::KernelMagnitude;
using TovraEQTest::ToDecibels;

namespace {

TEST(TovraEQResponse, EveryBandAtOneGainIsFlatAtThatGain) {
  for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
    for (double dB : {-24.0, -6.0, 0.0, 9.0, 24.0}) {
      // Counts through the four switch combinations: the low bit is Shape and the next bit Mode,
      // so 2 means Shape 0 with Mode 1.
      for (int shapeMode = 0; shapeMode < 4; ++shapeMode) {
        SCOPED_TRACE(testing::Message() << rate << " Hz, " << dB << " dB, shape/mode " << shapeMode);
        CTovraEQEngine eq;
        ASSERT_TRUE(eq.Prepare(rate));
        std::array<double, kTovraEQParamCount> p = {
            0, dB, dB, dB, dB, dB, dB, dB, dB, double(shapeMode & 1), double(shapeMode >> 1), 100, 1};
        eq.SetProperties(p.data());
        for (double f = 20.0; f <= 19000.0; f *= 1.07) {
          const double response = ToDecibels(KernelMagnitude(eq.GetKernel(), eq.GetKernelLength(), f, rate));
          ASSERT_NEAR(response, dB, 0.1) << f << " Hz";
        }
      }
    }
  }
}

// The audio path realises the designed kernel: a steady sine comes out scaled by |H(f)| times the gain.
TEST(TovraEQResponse, SineComesOutWithTheKernelsMagnitude) {
  const std::array<double, kTovraEQParamCount> settings[] = {
      {3, -12, 6, 0, 15, -20, 3, 9, -6, 1, 0, 100, 1},
      {-2, 20, -20, 12, -8, 0, 18, -30, 10, 0, 1, 70, 1},
  };
  for (double rate : {44100.0, 96000.0}) {
    for (const auto& p : settings) {
      CTovraEQEngine eq;
      ASSERT_TRUE(eq.Prepare(rate));
      eq.SetProperties(p.data());
      const int L = eq.GetKernelLength();
      const double gain = eq.GetValues()[kTovraEQGain];
      for (double f : {30.0, 100.0, 250.0, 440.0, 1000.0, 2500.0, 6000.0, 12000.0, 18000.0}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz rate, " << f << " Hz");
        // The first L samples let the kernel fill with signal, and the 8192 after them are
        // measured.
        const int total = L + 8192;
        std::vector<float> x(total), y(total);
        for (int i = 0; i < total; ++i) x[i] = float(0.5 * std::sin(2.0 * std::numbers::pi * f / rate * i));
        // Clears the history of the previous frequency, which would otherwise leak into the start
        // of this run.
        eq.Reset();
        // Blocks of 333 do not line up with the power-of-two kernel length, and the last one is
        // shorter: 8448 samples at 44100 Hz make 25 full blocks and one of 123.
        for (int i = 0; i < total; i += 333) {
          const int count = std::min(333, total - i);
          eq.ProcessBlock(x.data() + i, 1, y.data() + i, 1, count);
        }
        // The fit starts at sample L, where every tap already sees the sine, and dividing by the
        // input amplitude 0.5 leaves the gain of the filter.
        const double out = TovraEQTest::FitAmplitude(y, L, total, f / rate) / 0.5;
        const double designed = gain * KernelMagnitude(eq.GetKernel(), L, f, rate);
        EXPECT_NEAR(ToDecibels(out), ToDecibels(designed), 0.05);
      }
    }
  }
}

}  // namespace

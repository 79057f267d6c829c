/*
 * Drives the peak meter core directly with constant-valued blocks and checks its readings,
 * ballistics, reset switches and tail length against figures worked out from the settings. Most
 * tests go through a one-channel wrapper that sets parameters, resets, pushes samples and then
 * reads one output. State carries over from push to push, so the order of pushes within a test is
 * part of what it checks.
 */
#include "dsp/analysis/CPeakMeterCore.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Orvel::Audio::DSP::Filters::CPeakMeterCore;

namespace {

// Attack, hold, release, meter hold, hold reset speed, clip reset, max peak reset.
constexpr double kPeakDefaults[CPeakMeterCore::kParamCount] = {0, 0, 400, 1500, 15, 0, 0};

// One channel with readings floored at -60 dB; the peak and held level stop at 0 dB and the
// maximum at 10 dB. The values array must hold kParamCount entries.
struct CMeter {
  explicit CMeter(double fs = 44100, const double* values = kPeakDefaults) : core(1, -60, 0, 10) {
    EXPECT_TRUE(core.SetParameters(values, fs));
    core.Reset();
  }

  void Push(float x, int count = 1) {
    std::vector<float> block(static_cast<size_t>(count), x);
    const float* samples[] = {block.data()};
    const int strides[] = {1};
    core.Process(samples, strides, count);
  }

  // Computes the channel's whole set of readings and returns entry j. It is const and feeds no
  // samples, so reading twice gives the same answer.
  double Output(int j) const {
    double values[CPeakMeterCore::kOutputsPerChannel];
    core.ComputeChannelOutputs(0, values);
    return values[j];
  }

  CPeakMeterCore core;
};

// The figure equals the meter hold plus the fall across the 60 dB range: 66150 samples, then 60 /
// 15 = 4 s or 176400 samples, 242550 together.
TEST(PeakMeterCore, DefaultTailAt44100) {
  EXPECT_EQ(CMeter().core.GetTailLength(), 242550);
}

TEST(PeakMeterCore, ClipsOnlyAboveFullScale) {
  const struct {
    float sample;
    bool clipped;
  } cases[] = {
      {1.0f, false}, {-1.0f, false}, {std::nextafter(1.0f, 2.0f), true}, {-std::nextafter(1.0f, 2.0f), true},
      {0.5f, false},
  };
  // A new meter per case, because the clip flag latches and would carry over from an earlier case.
  for (const auto& c : cases) {
    CMeter meter;
    meter.Push(c.sample);
    EXPECT_EQ(meter.Output(CPeakMeterCore::kClipped), c.clipped ? 1.0 : 0.0) << c.sample;
  }
}

TEST(PeakMeterCore, PeakFallsTwentyDecibelsPerReleaseTime) {
  // 400 ms at 44.1 kHz = 17640 samples per 20 dB.
  CMeter meter;
  meter.Push(0.5f);
  const double start = 20 * std::log10(0.5);
  EXPECT_NEAR(meter.Output(CPeakMeterCore::kPeak), start, 1e-6);
  meter.Push(0.0f, 17640);
  EXPECT_NEAR(meter.Output(CPeakMeterCore::kPeak), start - 20, 0.01);
  meter.Push(0.0f, 17640);
  EXPECT_NEAR(meter.Output(CPeakMeterCore::kPeak), start - 40, 0.01);
  // Below the minimum level it reads the minimum; the maximum stays.
  meter.Push(0.0f, 17640 * 2);
  // Four release times have passed, so the level would be near -6 - 80 = -86 dB without the floor.
  EXPECT_EQ(meter.Output(CPeakMeterCore::kPeak), -60);
  EXPECT_NEAR(meter.Output(CPeakMeterCore::kPeakMax), start, 1e-6);
}

TEST(PeakMeterCore, HoldStaysForTheMeterHoldThenFallsAtTheResetSpeed) {
  // Meter hold 1500 ms = 66150 samples, then 15 dB per second.
  CMeter meter;
  meter.Push(0.5f);
  const double start = 20 * std::log10(0.5);
  meter.Push(0.0f, 66150);
  EXPECT_NEAR(meter.Output(CPeakMeterCore::kPeakHold), start, 1e-6);
  meter.Push(0.0f, 44100);
  EXPECT_NEAR(meter.Output(CPeakMeterCore::kPeakHold), start - 15, 0.05);

  // With a reset speed of 0 the held level never falls.
  double values[CPeakMeterCore::kParamCount] = {0, 0, 400, 1500, 0, 0, 0};
  CMeter still(44100, values);
  still.Push(0.5f);
  still.Push(0.0f, 44100 * 5);
  EXPECT_NEAR(still.Output(CPeakMeterCore::kPeakHold), start, 1e-6);
}

TEST(PeakMeterCore, PeakMaxReadsAboveFullScale) {
  CMeter meter;
  meter.Push(2.0f);
  EXPECT_EQ(meter.Output(CPeakMeterCore::kPeak), 0);
  EXPECT_EQ(meter.Output(CPeakMeterCore::kPeakHold), 0);
  EXPECT_NEAR(meter.Output(CPeakMeterCore::kPeakMax), 6.02, 0.01);
  // A sample of 100 is 40 dB, which the maximum cuts to its upper limit of 10.
  meter.Push(100.0f);
  EXPECT_EQ(meter.Output(CPeakMeterCore::kPeakMax), 10);
}

TEST(PeakMeterCore, ResetSwitchesActOnEveryCrossing) {
  // Each step: value applied to both switches, then whether clip flag and maximum survived.
  const struct {
    double value;
    bool kept;
  } steps[] = {{0, true}, {1, false}, {1, true}, {0, false}, {0.4, true}, {0.6, false}};
  CMeter meter;
  for (const auto& step : steps) {
    meter.Push(1.5f);
    // Clip flag and maximum must outlive Reset; otherwise the steps marked as kept would fail.
    // Only a switch moving across 0.5 clears them, in either direction: 0 to 0.4 keeps them, 0.4
    // to 0.6 does not.
    meter.core.Reset();
    double values[CPeakMeterCore::kParamCount] = {0, 0, 400, 1500, 15, step.value, step.value};
    ASSERT_TRUE(meter.core.SetParameters(values, 44100));
    EXPECT_EQ(meter.Output(CPeakMeterCore::kClipped), step.kept ? 1.0 : 0.0) << step.value;
    EXPECT_EQ(meter.Output(CPeakMeterCore::kPeakMax) > -60, step.kept) << step.value;
  }
}

TEST(PeakMeterCore, BadSampleRatesLeaveTheSettings) {
  CMeter meter;
  // These settings would shorten the tail, so an unchanged 242550 below shows that a refused call
  // stored nothing.
  const double fast[CPeakMeterCore::kParamCount] = {0, 0, 10, 10, 60, 0, 0};
  for (double fs : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_FALSE(meter.core.SetParameters(fast, fs)) << fs;
  EXPECT_EQ(meter.core.GetTailLength(), 242550);
}

TEST(PeakMeterCore, NaNSamplesDoNotStick) {
  CMeter meter;
  meter.Push(std::numeric_limits<float>::quiet_NaN());
  meter.Push(0.25f);
  EXPECT_NEAR(meter.Output(CPeakMeterCore::kPeak), 20 * std::log10(0.25), 1e-6);
}

TEST(PeakMeterCore, MeteringAllocatesNothing) {
  CPeakMeterCore core(2, -60, 0, 10);
  ASSERT_TRUE(core.SetParameters(kPeakDefaults, 48000));
  std::vector<float> interleaved(2 * 512, 0.3f);
  // Both channels share one interleaved buffer: the second starts one sample later and each steps
  // by 2.
  const float* samples[] = {interleaved.data(), interleaved.data() + 1};
  const int strides[] = {2, 2};
  // Opened after the core and buffers exist, so their own allocations are not counted.
  OrvelTest::AllocScope scope;
  core.Process(samples, strides, 512);
  EXPECT_EQ(scope.Allocations(), 0u);
}

}  // namespace

/*
 * Checks the free functions behind the equalizer's setup, without building a filter. The layout
 * tests turn a sample rate into a bin count, kernel length, latency and eight band bins, with
 * kernel length fixed at twice the bin count and latency equal to it. The decibel and value tests
 * follow a parameter array on its way to the linear factors the engine uses. The expected numbers
 * are literals, so a change of rounding or clamping shows up here first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "filters/tovraeq/TovraEQDecibels.h"
#include "filters/tovraeq/TovraEQLayout.h"
#include "filters/tovraeq/TovraEQValues.h"

using namespace PluginsFilters;

namespace {

struct LayoutCase {
  double rate;
  int binCount;
  std::array<int, 8> bins;
};

// One set of bins serves a whole family of rates because rate and bin count double together: 44100
// / 128 and 88200 / 256 are both about 344.5.
const std::array<int, 8> k441Bins = {0, 1, 3, 7, 14, 29, 59, 89};
const std::array<int, 8> k48Bins = {0, 1, 3, 6, 13, 26, 54, 81};

TEST(TovraEQLayout, SizesLatencyAndBandBinsAtCommonRates) {
  const LayoutCase cases[] = {
      {22050, 64, k441Bins},   {32000, 128, {0, 2, 4, 9, 20, 40, 81, 122}},
      {44100, 128, k441Bins},  {48000, 128, k48Bins},
      {88200, 256, k441Bins},  {96000, 256, k48Bins},
      {176400, 512, k441Bins}, {192000, 512, k48Bins},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.rate);
    CTovraEQLayout layout;
    ASSERT_TRUE(ComputeTovraEQLayout(c.rate, 1, layout));
    EXPECT_EQ(layout.binCount, c.binCount);
    EXPECT_EQ(layout.kernelLength, 2 * c.binCount);
    EXPECT_EQ(layout.latency, c.binCount);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(layout.bandBins[i], c.bins[i]) << "band " << i;
  }
}

TEST(TovraEQLayout, UnusableRatesAreRefusedAndExtremeRatesBounded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double rate : {0.0, -44100.0, nan, inf, -inf}) {
    CTovraEQLayout layout;
    // 77 is no power of two, so finding it afterwards shows that the refused call did not write
    // this field.
    layout.binCount = 77;
    EXPECT_FALSE(ComputeTovraEQLayout(rate, 1, layout)) << rate;
    EXPECT_EQ(layout.binCount, 77) << "refused rate must leave the layout alone";
  }
  struct {
    double rate;
    // The count never drops below 1, even where rate / 320 is under one, as at 100 Hz (0.31).
    int binCount;
  } bounded[] = {{1e-300, 1}, {100.0, 1}, {320.0, 1}, {1e7, kTovraEQMaxBinCount}, {1e300, kTovraEQMaxBinCount}};
  for (const auto& c : bounded) {
    CTovraEQLayout layout;
    ASSERT_TRUE(ComputeTovraEQLayout(c.rate, 1, layout)) << c.rate;
    EXPECT_EQ(layout.binCount, c.binCount) << c.rate;
    for (int i = 0; i < 8; ++i) EXPECT_GE(layout.bandBins[i], 0);
  }
}

TEST(TovraEQLayout, RoundsTheRawCountToAPowerOfTwo) {
  // raw count = rate / 320; the upper power only above three quarters of it.
  const struct {
    double rate;
    int binCount;
  } cases[] = {{640.0, 2}, {960.0, 2}, {1280.0, 4}, {7680.0, 16}, {7999.0, 16}, {8000.0, 32}, {32000.0, 128}};
  // 7999 / 320 is 24.997 yet gives 16, so the quotient is cut to 24 before it is compared with
  // three quarters of 32; 8000 gives 25 and moves up to 32.
  for (const auto& c : cases) EXPECT_EQ(ComputeTovraEQBinCount(c.rate, 1), c.binCount) << c.rate;
}

TEST(TovraEQDecibels, TableValues) {
  const struct {
    double dB;
    // Input is held to -60..60 dB, and NaN lands on the lower end. 0 dB gives 1.0000228, not
    // exactly 1.
    float linear;
  } cases[] = {{0.0, 1.0000228f},  {-20.0, 0.1f},
               {6.0, 1.9953036f},  {-40.0, 0.010000228f},
               {40.0, 100.00228f}, {-60.0, 0.001f},
               {60.0, 1000.0f},    {-100.0, 0.001f},
               {100.0, 1000.0f},   {std::numeric_limits<double>::quiet_NaN(), 0.001f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TovraEQDecibelsToLinear(c.dB), c.linear) << c.dB;
}

TEST(TovraEQValues, MixScalesBandsButNotGain) {
  // Mix is 50, so band decibels are halved before conversion: -40 becomes -20, 12 becomes 6 and 40
  // becomes 20, while the gain stays at 6.
  double p[kTovraEQParamCount] = {6, -40, 12, 0, 0, 0, 0, 0, 40, 1, 0, 50, 1};
  float v[kTovraEQParamCount];
  ComputeTovraEQValues(p, v);
  EXPECT_FLOAT_EQ(v[kTovraEQGain], TovraEQDecibelsToLinear(6.0));
  EXPECT_FLOAT_EQ(v[1], TovraEQDecibelsToLinear(-20.0));
  EXPECT_FLOAT_EQ(v[2], TovraEQDecibelsToLinear(6.0));
  EXPECT_FLOAT_EQ(v[8], TovraEQDecibelsToLinear(20.0));
  EXPECT_EQ(v[kTovraEQShape], 1.0f);
  EXPECT_EQ(v[kTovraEQAnalysis], 1.0f);
  p[kTovraEQMix] = 0.0;
  ComputeTovraEQValues(p, v);
  // With Mix at 0 every band is 0 dB, which converts to 1.0000228 rather than 1.
  for (int b = 1; b <= 8; ++b) EXPECT_FLOAT_EQ(v[b], 1.0000228f) << b;
  EXPECT_FLOAT_EQ(v[kTovraEQGain], TovraEQDecibelsToLinear(6.0));
}

}  // namespace

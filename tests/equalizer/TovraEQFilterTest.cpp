/*
 * Checks the filter wrapped around the engine: properties, automation, streams and output refresh.
 * InitFilter sets a filter up, SetParam edits properties, and RunBlock sends one buffer through it
 * in place. Settings arrive either through ApplyProperties or as variations attached to a block,
 * and the results are compared with the kernel the filter's engine reports or with a separate
 * reference engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "dsp/properties/CFilterProperties.h"
#include "dsp/properties/CFilterPropertiesVariations.h"
#include "dsp/streams/CAudioStream.h"
#include "dsp/streams/CAudioStreams.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "tests/support/AllocCounter.h"

using namespace PluginsFilters;
using namespace Orvel::Audio::DSP;

namespace {

constexpr double kRate = 48000.0;

void InitFilter(CTovraEQ& eq) {
  CFilterConfig config;
  config.applyDefaults = true;
  // The reference engine below is prepared with the same 512, so both can take the same
  // convolution path and be compared exactly.
  config.maxBlockSize = 512;
  eq.Init(config, kRate);
}

void SetParam(CFilterProperties& props, int index, double value) {
  props.GetParamsValues().Set(index, value);
  // The value and its dirty flag are set together, so an edit made here is also marked as a
  // change.
  props.GetDirtyFlags(kParamsKind).Get(index).SetDirty();
}

// Runs one block of `x` through stream 0 of the filter, in place.
void RunBlock(CTovraEQ& eq, std::vector<float>& x, const IConstFilterPropertiesVariations* variations = nullptr) {
  CAudioStreamToStreams streams(new CAudioStream(x.data(), static_cast<int>(x.size())), true);
  CProcessContext context;
  context.inputs = &streams;
  // Input and output are the same streams, so the caller's samples are overwritten with the
  // result.
  context.outputs = &streams;
  context.samplesCount = static_cast<int>(x.size());
  // Null stands for a steady block with no automation.
  context.variations = variations;
  eq.Process(context);
}

}  // namespace

TEST(TovraEQFilter, ImpulseComesOutAsGainTimesKernelCentredOnTheLatency) {
  CTovraEQ eq;
  InitFilter(eq);
  CFilterProperties props;
  props.SetupFrom(eq);
  props.FillFromDefaults(eq);
  SetParam(props, kTovraEQGain, 6.0);
  SetParam(props, kTovraEQFirstBand + 2, 4.0);
  eq.ApplyProperties(props);

  const CTovraEQEngine& engine = eq.GetEngine();
  const int L = engine.GetKernelLength();
  // Guards the loops below, which would pass without checking anything for an empty kernel.
  ASSERT_GT(L, 0);
  EXPECT_EQ(eq.GetLatency(), engine.GetLatency());
  std::vector<float> x(L + 64, 0.0f);
  x[0] = 1.0f;
  RunBlock(eq, x);
  const float g = engine.GetValues()[kTovraEQGain];
  // 6 dB is about 1.9953; the tolerance allows for an approximate decibel conversion.
  EXPECT_NEAR(g, std::pow(10.0, 6.0 / 20.0), 1e-4);
  // Within the rounding of the partitioned tail's transforms (the engine's tests check the direct sum
  // to the last bit).
  const float* h = engine.GetKernel();
  float largest = 0.0f;
  for (int i = 0; i < L; ++i) largest = std::max(largest, g * std::abs(h[i]));
  int peak = 0;
  for (int i = 0; i < L; ++i) {
    ASSERT_NEAR(x[i], g * h[i], 1e-6 * largest) << i;
    // The strict comparison keeps the first of equal peaks.
    if (std::abs(x[i]) > std::abs(x[peak])) peak = i;
  }
  for (int i = L; i < static_cast<int>(x.size()); ++i) ASSERT_NEAR(x[i], 0.0f, 1e-6 * largest) << i;
  EXPECT_EQ(peak, eq.GetLatency());
}

TEST(TovraEQFilter, AutomationWithinABlockRampsLikeTheEngineAndLandsOnTheTarget) {
  for (int n : {4, 61, 256}) {
    CTovraEQ eq;
    InitFilter(eq);
    CFilterPropertiesVariations variations;
    // Current and next both start from the defaults, so only the two parameters set below move.
    variations.SetupWithDefaults(eq, 1);
    SetParam(variations.GetNext(), kTovraEQGain, -9.0);
    SetParam(variations.GetNext(), kTovraEQMode, 1.0);
    // The increments depend on both end values and the block length, so they are computed after
    // the last edit.
    variations.ComputeIncrements(n);

    CTovraEQEngine reference;
    reference.Prepare(kRate, 512);
    double from[kTovraEQParamCount], to[kTovraEQParamCount];
    for (int i = 0; i < kTovraEQParamCount; ++i) {
      from[i] = variations.GetCurrent().GetParamsValues().Get(i);
      to[i] = variations.GetNext().GetParamsValues().Get(i);
    }
    // The reference has to stand at the starting values before it ramps away from them.
    reference.SetProperties(from);

    std::vector<float> x(n), y(n);
    // The extra 1 at sample 0 adds an impulse to the sine, so the block carries more than one
    // frequency. x and y hold the same input, one for each engine.
    for (int i = 0; i < n; ++i) x[i] = y[i] = std::sin(0.05f * i) + (i == 0 ? 1.0f : 0.0f);
    reference.ProcessBlock(x.data(), 1, x.data(), 1, n, from, to);
    RunBlock(eq, y, &variations);
    for (int i = 0; i < n; ++i) ASSERT_EQ(y[i], x[i]) << n << " " << i;
    // The targets must be in force after the block even for 61 samples, which is not a whole
    // number of groups of four.
    EXPECT_EQ(eq.GetEngine().GetParams()[kTovraEQGain], -9.0);
    EXPECT_EQ(eq.GetEngine().GetParams()[kTovraEQMode], 1.0);
  }
}

TEST(TovraEQFilter, ProcessingAfterInitAllocatesNothing) {
  CTovraEQ eq;
  InitFilter(eq);
  CFilterPropertiesVariations variations;
  variations.SetupWithDefaults(eq, 1);
  SetParam(variations.GetNext(), kTovraEQGain, 3.0);
  variations.ComputeIncrements(128);
  std::vector<float> x(128, 0.25f);
  // The stream and the context are made before counting starts, because this `new` would itself be
  // counted.
  CAudioStreamToStreams streams(new CAudioStream(x.data(), 128), true);
  CProcessContext context;
  context.inputs = &streams;
  context.outputs = &streams;
  context.samplesCount = 128;

  OrvelTest::AllocScope scope;
  eq.Process(context);
  EXPECT_EQ(scope.Allocations(), 0u) << "steady block";
  context.variations = &variations;
  eq.Process(context);
  EXPECT_EQ(scope.Allocations(), 0u) << "automated block";
  // 40 automated blocks of 128 pass 5120 samples through before the outputs are refreshed, so
  // there is fresh signal to analyse.
  for (int i = 0; i < 40; ++i) eq.Process(context);
  eq.ComputeOutputs();
  eq.UpdateOutputCurves();
  EXPECT_EQ(scope.Allocations(), 0u) << "output refresh with a new kernel and new spectra";
  context.variations = nullptr;
  // 4000 silent blocks make 512000 samples, over ten seconds at 48 kHz, long enough to reach
  // whatever happens after the tail has died away.
  for (int i = 0; i < 4000; ++i) eq.ProcessSilent(context);
  EXPECT_EQ(scope.Allocations(), 0u) << "silent blocks";
}

TEST(TovraEQFilter, NaNParameterValuesAreIgnored) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CTovraEQ eq;
  InitFilter(eq);
  CFilterProperties props;
  props.SetupFrom(eq);
  props.FillFromDefaults(eq);
  SetParam(props, kTovraEQGain, 4.0);
  eq.ApplyProperties(props);
  SetParam(props, kTovraEQGain, nan);
  eq.ApplyProperties(props);
  // The NaN is dropped and the last finite gain stays in force.
  EXPECT_EQ(eq.GetEngine().GetParams()[kTovraEQGain], 4.0);

  CFilterPropertiesVariations variations;
  variations.SetupWithDefaults(eq, 1);
  SetParam(variations.GetCurrent(), kTovraEQGain, 4.0);
  SetParam(variations.GetNext(), kTovraEQGain, nan);
  // The increments are worked out from a NaN target, so the ramp must not let them reach the gain
  // or the samples.
  variations.ComputeIncrements(64);
  std::vector<float> x(64, 0.5f);
  RunBlock(eq, x, &variations);
  EXPECT_EQ(eq.GetEngine().GetParams()[kTovraEQGain], 4.0);
  for (float v : x) ASSERT_TRUE(std::isfinite(v));
}

TEST(TovraEQFilter, MissingOrShortStreamsAreNeverReadOutOfBounds) {
  CTovraEQ eq;
  InitFilter(eq);
  std::vector<float> out(64, 1.0f), shortIn(16, 1.0f);
  // No streams at all, as opposed to a stream without samples.
  CAudioStreams none(0, nullptr, false);
  CAudioStreamToStreams outputs(new CAudioStream(out.data(), 64), true);
  CAudioStreamToStreams shortInputs(new CAudioStream(shortIn.data(), 16), true);
  CProcessContext context;
  context.samplesCount = 64;

  context.inputs = &none;
  context.outputs = &outputs;
  eq.Process(context);
  for (float v : out) ASSERT_EQ(v, 1.0f) << "nothing to filter, nothing written";

  context.inputs = &shortInputs;
  eq.Process(context);
  // Only the first 16 samples have input behind them; the rest must keep their earlier value.
  for (int i = 16; i < 64; ++i) ASSERT_EQ(out[i], 1.0f) << i;

  context.inputs = &outputs;
  context.outputs = &none;
  // With nowhere to write there is nothing to compare, so the call just has to return.
  eq.Process(context);
}

/*
 * Checks the engine's block processing against direct sums in double precision, against freshly
 * prepared engines and against single-channel ones. An engine is prepared for a rate, given
 * parameters, and then fed blocks, either steady or ramping from one parameter set to another; its
 * input history carries over from one call to the next until Reset. Most tests therefore fill that
 * history first or account for it in the reference. Where two ways of summing may round
 * differently the comparison has a tolerance; where the same path must be taken it is exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include "dsp/simd/SimdKernels.h"
#include "filters/tovraeq/CTovraEQEngine.h"
#include "filters/tovraeq/TovraEQDecibels.h"
#include "tests/equalizer/TovraEQTestUtil.h"
#include "tests/support/AllocCounter.h"

using namespace PluginsFilters;

namespace {

using Params = std::array<double, kTovraEQParamCount>;

// Takes the engine's own defaults and replaces just the gain, so the bands stay as DefaultParams
// leaves them.
Params Flat(double gain = 0.0) {
  Params p;
  CTovraEQEngine::DefaultParams(p.data());
  p[kTovraEQGain] = gain;
  return p;
}

// Slot 0 is the gain and slots 1 to 8 hold uneven band settings, so a swapped or skipped band
// would change the kernel. Slots 9 and 10 choose shape 1 and mode 0.
Params Shaped(double gain = 3.0) {
  return Params{gain, -12, 6, 0, 15, -20, 3, 9, -6, 1, 0, 100, 1};
}

// Feeds x in blocks of at most `block` samples, the last one shorter if needed: 250 samples with
// the default run as 100, 100 and 50. The history is not cleared, so successive calls on one
// engine continue a single signal.
std::vector<float> Process(CTovraEQEngine& eq, const std::vector<float>& x, int block = 100) {
  std::vector<float> y(x.size());
  for (size_t i = 0; i < x.size(); i += block) {
    const int count = static_cast<int>(std::min<size_t>(block, x.size() - i));
    eq.ProcessBlock(x.data() + i, 1, y.data() + i, 1, count);
  }
  return y;
}

// y[i] = g * sum_j h[j] x[i - j] in double, for one fixed kernel.
double Reference(const std::vector<float>& x, int i, const float* h, int L, double* scale) {
  double sum = 0.0, abs = 0.0;
  // Stopping at j = i treats everything before the signal as zero, which matches an engine with an
  // empty history.
  for (int j = 0; j < L && j <= i; ++j) {
    sum += double(h[j]) * x[i - j];
    // The sum of absolute products measures the rounding to expect. Terms of 1 and -1 cancel to 0
    // yet still carry rounding in proportion to 2, so a tolerance based on the sum alone would be
    // too tight.
    abs += std::abs(double(h[j]) * x[i - j]);
  }
  if (scale) *scale = abs;
  return sum;
}

// Equal but for rounding: run boundaries inside the history decide which vector kernel sums a sample.
void ExpectSameSignal(const std::vector<float>& a, const std::vector<float>& b) {
  ASSERT_EQ(a.size(), b.size());
  // The bound is relative for large samples and absolute near zero, where a purely relative one
  // would demand exact equality.
  for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6 * (1.0 + std::abs(b[i]))) << i;
}

// Summed directly the impulse response is the kernel to the last bit and exactly zero past it; with a
// partitioned tail the transforms' rounding stays within 1e-6 of the largest tap (and the zeros within
// that once 2B samples past the kernel).
TEST(TovraEQEngine, ImpulseComesOutAsGainTimesKernelCentredOnTheLatency) {
  for (int partition : {0, -1}) {
    for (double rate : {44100.0, 96000.0, 192000.0}) {
      SCOPED_TRACE(rate);
      SCOPED_TRACE(partition);
      CTovraEQEngine eq;
      eq.SetPartition(partition);
      ASSERT_TRUE(eq.Prepare(rate));
      const Params p = Shaped(6.0);
      eq.SetProperties(p.data());
      const int L = eq.GetKernelLength();
      // Leaves L + 13 samples after the kernel has passed, to show that nothing follows it.
      std::vector<float> x(2 * L + 13, 0.0f);
      x[0] = 1.0f;
      // Blocks of 37 do not divide the kernel length, so the impulse response is pieced together
      // across many block borders at changing offsets.
      const std::vector<float> y = Process(eq, x, 37);
      const float g = TovraEQDecibelsToLinear(6.0);
      const float* h = eq.GetKernel();
      const float largest =
          g * std::abs(*std::max_element(h, h + L, [](float a, float b) { return std::abs(a) < std::abs(b); }));
      for (int i = 0; i < L; ++i) {
        if (partition == 0)
          ASSERT_FLOAT_EQ(y[i], h[i] * g) << i;
        else
          ASSERT_NEAR(y[i], h[i] * g, 1e-6 * largest) << i;
      }
      for (size_t i = L; i < y.size(); ++i) {
        if (partition == 0 || static_cast<int>(i) >= L + 2 * eq.GetPartition())
          ASSERT_EQ(y[i], 0.0f) << i;
        else
          ASSERT_NEAR(y[i], 0.0f, 1e-6 * largest) << i;
      }
      const auto peak =
          std::max_element(y.begin(), y.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
      // Ties the reported latency to the position of the largest output sample.
      EXPECT_EQ(peak - y.begin(), eq.GetLatency());
    }
  }
}

TEST(TovraEQEngine, GainRampOf64SamplesReachesTargetAfterSample60) {
  CTovraEQEngine eq;
  ASSERT_TRUE(eq.Prepare(44100));
  // Both sets differ in gain alone, so the kernel stays the same and the output follows the gain
  // directly.
  const Params from = Flat(0.0), to = Flat(6.0);
  eq.SetProperties(from.data());
  const int L = eq.GetKernelLength();
  std::vector<float> ones(2 * L, 1.0f), y(2 * L);
  eq.ProcessBlock(ones.data(), 1, y.data(), 1, 2 * L);
  // After 2L ones the history is full, and the last output is the gain times the sum of the taps.
  // Dividing by the 0 dB gain leaves the tap sum.
  const double steady = y.back() / TovraEQDecibelsToLinear(0.0);

  eq.ProcessBlock(ones.data(), 1, y.data(), 1, 64, from.data(), to.data());
  std::vector<float> next(8);
  eq.ProcessBlock(ones.data(), 1, next.data(), 1, 8);

  const double g0 = TovraEQDecibelsToLinear(0.0), g1 = TovraEQDecibelsToLinear(6.0);
  for (int i = 0; i < 64; ++i) {
    // The change takes 64 / 4 = 16 steps. Sample 0 hears none, samples 1 to 4 hear one, sample 60
    // hears 63 / 4 = 15 and sample 61 hears all 16.
    const int steps = (i + 3) / 4;  // steps taken after samples 0, 4, 8, ... before sample i
    const double expected = steady * (g0 + (g1 - g0) * std::min(1.0, steps / 16.0));
    ASSERT_NEAR(y[i], expected, 1e-6 * expected) << i;
  }
  // Sample 60 is still one step short, so it must be strictly below sample 61.
  EXPECT_LT(y[60], y[61]);
  // On the exact target, but for the rounding of how the run was summed (any overshoot would be ~1e-3).
  for (int i = 61; i < 64; ++i)
    EXPECT_NEAR(y[i], next[0], 1e-6 * next[0]) << "sample " << i << " must be on the exact target";
  // A ramp also leaves its target behind as the engine's current parameters.
  EXPECT_EQ(eq.GetParams()[kTovraEQGain], 6.0);
}

// Fraction of the change that sample i of a ramping block of `count` samples hears.
double EngineRampFraction(int i, int count) {
  const int heard = 4 * ((i + 3) / 4);  // whole groups of four samples
  // The cap matters when the last group is incomplete: for count 3, sample 1 would get 4 / 3. For
  // count 5, samples 1 to 4 hear 4 / 5, so the target is reached only after the block; a block of
  // 1 hears no change at all.
  return std::min(1.0, double(heard) / count);
}

TEST(TovraEQEngine, RampsOfEveryLengthFollowTheStepsAndLandOnTheTarget) {
  // The lengths cover every remainder modulo 4, blocks shorter than one group of four, and long
  // blocks.
  const int counts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 30, 31, 33, 34, 257, 1026, 8191};
  const Params from = Shaped(-4.0);
  Params to = Shaped(9.0);
  to[2] = -18;
  to[6] = 20;
  // The mode changes as well. It has no meaningful halfway value, so the ramp is expected to blend
  // the two finished kernels rather than the parameters.
  to[kTovraEQMode] = 1;
  for (int count : counts) {
    SCOPED_TRACE(count);
    CTovraEQEngine eq, start, target;
    // The start and target engines are never ramped; they supply the two kernels and gains the
    // reference blends between.
    for (CTovraEQEngine* e : {&eq, &start, &target}) ASSERT_TRUE(e->Prepare(48000));
    start.SetProperties(from.data());
    target.SetProperties(to.data());
    const int L = eq.GetKernelLength();
    const std::vector<float> x = TovraEQTest::Noise(L + count, count);
    std::vector<float> y(x.size());
    eq.SetProperties(from.data());
    // L steady samples fill the history, so each ramped sample has a full kernel's worth of input
    // behind it.
    eq.ProcessBlock(x.data(), 1, y.data(), 1, L);
    eq.ProcessBlock(x.data() + L, 1, y.data() + L, 1, count, from.data(), to.data());

    const double gA = start.GetValues()[0], gB = target.GetValues()[0];
    std::vector<float> h(L);
    for (int i = 0; i < count; ++i) {
      const double f = EngineRampFraction(i, count);
      for (int j = 0; j < L; ++j)
        h[j] = float(start.GetKernel()[j] + f * (target.GetKernel()[j] - start.GetKernel()[j]));
      double scale;
      // Kernel and gain move together by the same fraction, so halfway through, the output is the
      // mean gain times the sum over the mean kernel.
      const double ref = (gA + f * (gB - gA)) * Reference(x, L + i, h.data(), L, &scale);
      ASSERT_NEAR(y[L + i], ref, 2e-5 * scale * std::max(gA, gB) + 1e-7) << "sample " << i;
    }
    // The block ends on exactly what a direct setting of the target gives.
    EXPECT_EQ(std::memcmp(eq.GetKernel(), target.GetKernel(), sizeof(float) * L), 0);
    // Bitwise equality matters here: a target reached by adding up steps could end a few units off
    // and drift over repeated ramps.
    EXPECT_EQ(std::memcmp(eq.GetValues(), target.GetValues(), sizeof(float) * kTovraEQParamCount), 0);
  }
}

TEST(TovraEQEngine, MixAtZeroIsFlatWhateverTheBands) {
  CTovraEQEngine mixed, flat;
  ASSERT_TRUE(mixed.Prepare(44100));
  ASSERT_TRUE(flat.Prepare(44100));
  Params p = Shaped(5.0);
  p[kTovraEQMix] = 0.0;
  mixed.SetProperties(p.data());
  flat.SetProperties(Flat(5.0).data());
  // The kernel has 256 taps at 44100 Hz, which gives 128 magnitudes.
  EXPECT_EQ(std::memcmp(mixed.GetKernel(), flat.GetKernel(), sizeof(float) * 256), 0);
  for (int b = 0; b < 128; ++b) ASSERT_FLOAT_EQ(mixed.GetMagnitudes()[b], 1.0000228f);
  // The mix flattens the bands but leaves the output gain at its 5 dB.
  EXPECT_FLOAT_EQ(mixed.GetValues()[kTovraEQGain], TovraEQDecibelsToLinear(5.0));
}

TEST(TovraEQEngine, NonFiniteParameterValuesAreIgnored) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  CTovraEQEngine eq, clean;
  ASSERT_TRUE(eq.Prepare(44100));
  ASSERT_TRUE(clean.Prepare(44100));
  const Params p = Shaped(2.0);
  eq.SetProperties(p.data());
  Params bad = p;
  bad[kTovraEQGain] = inf;
  bad[3] = nan;
  bad[kTovraEQMix] = -inf;
  bad[5] = 7.0;  // a finite change among them still applies
  eq.SetProperties(bad.data());
  // Each non-finite entry is expected to leave the previous value of that parameter in place, so
  // only slot 5 differs from p.
  Params expected = p;
  expected[5] = 7.0;
  clean.SetProperties(expected.data());
  EXPECT_EQ(std::memcmp(eq.GetParams(), expected.data(), sizeof(double) * kTovraEQParamCount), 0);
  EXPECT_EQ(std::memcmp(eq.GetKernel(), clean.GetKernel(), sizeof(float) * 256), 0);

  // In a ramp too: a NaN target holds that parameter.
  std::vector<float> x = TovraEQTest::Noise(64, 3), y(64);
  // The two NaN entries are the sole difference from the current parameters, so the ramp must end
  // exactly where it started.
  Params nanTarget = expected;
  nanTarget[1] = nan;
  nanTarget[kTovraEQGain] = nan;
  eq.ProcessBlock(x.data(), 1, y.data(), 1, 64, expected.data(), nanTarget.data());
  for (float v : y) ASSERT_TRUE(std::isfinite(v));
  EXPECT_EQ(std::memcmp(eq.GetParams(), expected.data(), sizeof(double) * kTovraEQParamCount), 0);
}

TEST(TovraEQEngine, UnusableAndExtremeSampleRates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CTovraEQEngine fresh;
  for (double rate : {0.0, -48000.0, nan}) EXPECT_FALSE(fresh.Prepare(rate)) << rate;
  // The 7.0 fill shows that an unprepared engine writes zeros rather than leaving the output
  // alone.
  std::vector<float> x = TovraEQTest::Noise(50, 1), y(50, 7.0f);
  fresh.ProcessBlock(x.data(), 1, y.data(), 1, 50);
  for (float v : y) EXPECT_EQ(v, 0.0f) << "an unprepared equalizer is silent";

  CTovraEQEngine eq;
  ASSERT_TRUE(eq.Prepare(44100));
  EXPECT_FALSE(eq.Prepare(nan));
  EXPECT_EQ(eq.GetKernelLength(), 256) << "a refused rate keeps the last layout";

  for (double rate : {100.0, 3800.0, 1e7}) {
    SCOPED_TRACE(rate);
    ASSERT_TRUE(eq.Prepare(rate));
    EXPECT_LE(eq.GetKernelLength(), 2 * kTovraEQMaxBinCount);
    // 40 dB is a gain of 100, combined with the shortest and longest layouts tried here.
    const Params p = Shaped(40.0);
    eq.SetProperties(p.data());
    for (int i = 0; i < eq.GetKernelLength(); ++i)
      ASSERT_TRUE(std::isfinite(eq.GetKernel()[i]) && std::abs(eq.GetKernel()[i]) < 200.0f);
    std::vector<float> in = TovraEQTest::Noise(300, 2), out(300);
    eq.ProcessBlock(in.data(), 1, out.data(), 1, 300, Flat().data(), p.data());
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
    // Then steady: the direct sum, whatever path the kernel length takes (the longest partitions too).
    const int L = eq.GetKernelLength();
    // `all` begins with this rate's ramped block, so the check also relies on Prepare having
    // dropped the input of the previous rate.
    std::vector<float> more = TovraEQTest::Noise(300, 3), all(in);
    eq.ProcessBlock(more.data(), 1, out.data(), 1, 300);
    all.insert(all.end(), more.begin(), more.end());
    std::vector<double> h(eq.GetKernel(), eq.GetKernel() + L);
    // The gain is folded into the taps because the reference sum has no separate gain.
    for (double& v : h) v *= eq.GetValues()[kTovraEQGain];
    // The offset of 300 skips the ramped block, which belongs to the history but was produced by
    // changing kernels.
    for (int i = 0; i < 300; ++i)
      ASSERT_LE(TovraEQTest::ErrorOverBound(h, all, 300 + i, out[i], eq.GetPartition()), 1.0) << i;
  }
}

// A new rate redesigns the kernel of the parameters already given, with tables for the new length.
TEST(TovraEQEngine, RateChangesRedesignForTheNewLayout) {
  CTovraEQEngine eq;
  const Params p = Shaped(4.0);
  eq.SetProperties(p.data());  // before any rate: kept for later
  // The rates move up and down and return to 96000, so tables of one length must not linger when
  // another is needed.
  for (double rate : {96000.0, 44100.0, 192000.0, 22050.0, 96000.0}) {
    SCOPED_TRACE(rate);
    ASSERT_TRUE(eq.Prepare(rate));
    CTovraEQEngine fresh;
    ASSERT_TRUE(fresh.Prepare(rate));
    fresh.SetProperties(p.data());
    // Fatal on purpose: the memcmp below reads one length from both kernels.
    ASSERT_EQ(eq.GetKernelLength(), fresh.GetKernelLength());
    EXPECT_EQ(std::memcmp(eq.GetKernel(), fresh.GetKernel(), sizeof(float) * eq.GetKernelLength()), 0);
    const std::vector<float> x = TovraEQTest::Noise(700, 9);
    // The new engine has an empty history, so this one must start from an empty one too.
    eq.Reset();
    ExpectSameSignal(Process(eq, x), Process(fresh, x));
  }
}

// Splitting a signal into blocks of any length, strided or in place, changes nothing but rounding.
TEST(TovraEQEngine, BlockLengthsOfEveryResidueAndStrides) {
  const int sizes[] = {0,  1,  2,  3,   4,   5,   6,   7,    8,    9,    10,   11,  31,
                       32, 33, 34, 255, 256, 257, 258, 4097, 8189, 8190, 8191, 8192};
  const int total = std::accumulate(std::begin(sizes), std::end(sizes), 0);
  const std::vector<float> x = TovraEQTest::Noise(total, 11);
  // Runs once for each kernel set the machine supports, until the lookup returns null.
  for (int s = 0; const auto* set = Orvel::Audio::DSP::Algorithm::SupportedSimdKernels(s); ++s) {
    SCOPED_TRACE(set->name);
    CTovraEQEngine eq;
    eq.UseKernelSet(*set);
    ASSERT_TRUE(eq.Prepare(96000));
    const Params p = Shaped(-3.0);
    eq.SetProperties(p.data());
    const int L = eq.GetKernelLength();
    // Input interleaved with stride 2, output with stride 3; every third block runs in place.
    std::vector<float> in(2 * total), out(3 * total, 0.0f);
    for (int i = 0; i < total; ++i) in[2 * i] = x[i];
    int at = 0, n = 0;
    for (int size : sizes) {
      // Blocks 2, 5, 8 and so on go through a separate copy in place, while the shared history
      // must join them to the strided blocks around them.
      if (n++ % 3 == 2) {
        std::vector<float> buffer(x.begin() + at, x.begin() + at + size);
        eq.ProcessBlock(buffer.data(), 1, buffer.data(), 1, size);
        for (int i = 0; i < size; ++i) out[3 * (at + i)] = buffer[i];
      } else {
        eq.ProcessBlock(in.data() + 2 * at, 2, out.data() + 3 * at, 3, size);
      }
      at += size;
    }
    const float g = eq.GetValues()[0];
    for (int i = 0; i < total; ++i) {
      double scale;
      // One reference runs over the whole signal, blind to block borders, so a lost or repeated
      // sample at a border shows up.
      const double ref = g * Reference(x, i, eq.GetKernel(), L, &scale);
      ASSERT_NEAR(out[3 * i], ref, 1e-5 * g * scale + 1e-9) << i;
    }
  }
}

TEST(TovraEQEngine, SilenceFedIntoTheHistoryEqualsProcessedZeros) {
  // The kernel has 256 taps here. After 5 silent samples the first new one still hears 250 samples
  // of `a`; from 255 on it hears none. The longest run far exceeds the kernel.
  for (int silent : {1, 5, 255, 256, 700, 100000}) {
    SCOPED_TRACE(silent);
    CTovraEQEngine fed, computed;
    for (CTovraEQEngine* e : {&fed, &computed}) {
      ASSERT_TRUE(e->Prepare(44100));
      e->SetProperties(Shaped().data());
    }
    const std::vector<float> a = TovraEQTest::Noise(300, 4), b = TovraEQTest::Noise(400, 5);
    Process(fed, a);
    Process(computed, a);
    fed.FeedSilence(silent);
    Process(computed, std::vector<float>(silent, 0.0f), 1000);
    ExpectSameSignal(Process(fed, b), Process(computed, b));
  }
}

TEST(TovraEQEngine, ResetForgetsPastInput) {
  CTovraEQEngine used, fresh;
  for (CTovraEQEngine* e : {&used, &fresh}) {
    ASSERT_TRUE(e->Prepare(48000));
    e->SetProperties(Shaped().data());
  }
  Process(used, TovraEQTest::Noise(1000, 6));
  // The parameters are not set again, so Reset must keep the kernel and clear just the input
  // history.
  used.Reset();
  const std::vector<float> x = TovraEQTest::Noise(500, 7);
  ExpectSameSignal(Process(used, x), Process(fresh, x));
}

TEST(TovraEQEngine, ProcessingAllocatesNothing) {
  CTovraEQEngine eq;
  ASSERT_TRUE(eq.Prepare(192000));
  const Params a = Shaped(1.0), b = Shaped(-5.0);
  eq.SetProperties(a.data());
  std::vector<float> x = TovraEQTest::Noise(8192, 8), y(8192);
  // Counting starts after the engine and the buffers exist, since preparing and building vectors
  // may allocate.
  OrvelTest::AllocScope scope;
  eq.ProcessBlock(x.data(), 1, y.data(), 1, 8192);
  eq.ProcessBlock(x.data(), 1, y.data(), 1, 31, a.data(), b.data());
  eq.ProcessBlock(x.data(), 1, y.data(), 1, 32, b.data(), a.data());
  eq.SetProperties(b.data());
  eq.FeedSilence(100);
  eq.FeedSilence(1 << 20);
  eq.Reset();
  // Stride 2 over 4000 samples reaches index 7998, inside the 8192 of each buffer.
  eq.ProcessBlock(x.data(), 2, y.data(), 2, 4000);
  EXPECT_EQ(scope.Allocations(), 0u);
}

}  // namespace

// Several channels through one engine: each comes out as a one-channel engine gives it, steady and
// through ramps of every residue modulo 4, with strides, in place and with a channel left out.
TEST(TovraEQEngine, ChannelsShareKernelAndRampAndEachEqualsOneChannel) {
  constexpr int kChannels = 3;
  CTovraEQEngine multi(1, kChannels);
  EXPECT_EQ(multi.GetChannelCount(), kChannels);
  CTovraEQEngine single[kChannels];
  multi.Prepare(48000.0);
  for (auto& e : single) e.Prepare(48000.0);
  const Params a = Shaped(), b = Shaped(-4.0);
  const int blocks[] = {64, 61, 130, 7, 0, 333, 3};
  unsigned seed = 40;
  bool toB = true;
  for (int n : blocks) {
    // The direction flips on each block, so successive ramps go both ways. The block of 64 passes
    // null for both sets and runs steady.
    const Params& from = toB ? a : b;
    const Params& to = toB ? b : a;
    toB = !toB;
    const bool ramp = n != 64;
    // Channel 0 interleaved with stride 2 (its odd samples untouched), channel 1 in place, channel 2 absent
    // in the block of 7 (silence).
    std::vector<float> x0 = TovraEQTest::Noise(n, ++seed), x1 = TovraEQTest::Noise(n, ++seed),
                       x2 = TovraEQTest::Noise(n, ++seed);
    // The extra element keeps the buffer non-empty for the block of 0, and the 5.0 fill marks the
    // gaps between strided samples.
    std::vector<float> y0(2 * static_cast<size_t>(n) + 1, 5.0f), y1 = x1, y2(n);
    CTovraEQChannelIO io[kChannels];
    io[0] = {x0.data(), 1, y0.data(), 2};
    io[1] = {y1.data(), 1, y1.data(), 1};
    io[2] = {x2.data(), 1, y2.data(), 1};
    const bool absent = n == 7;
    // Leaving a channel out is done by passing a count of 2.
    multi.ProcessBlock(io, absent ? 2 : 3, n, ramp ? from.data() : nullptr, ramp ? to.data() : nullptr);
    const std::vector<float>* inputs[kChannels] = {&x0, &x1, &x2};
    for (int c = 0; c < kChannels; ++c) {
      // The single engine is fed zeros for the absent channel, so both histories stay in step and
      // the later blocks can still be compared.
      std::vector<float> x = absent && c == 2 ? std::vector<float>(n, 0.0f) : *inputs[c];
      std::vector<float> expected(n);
      single[c].ProcessBlock(x.data(), 1, expected.data(), 1, n, ramp ? from.data() : nullptr,
                             ramp ? to.data() : nullptr);
      if (absent && c == 2) continue;
      for (int i = 0; i < n; ++i) {
        const float got = c == 0 ? y0[2 * i] : c == 1 ? y1[i] : y2[i];
        // Equality is exact: sharing the kernel and ramp between channels must not alter a single
        // rounding.
        ASSERT_EQ(got, expected[i]) << "channel " << c << " block " << n << " sample " << i;
        if (c == 0) {
          ASSERT_EQ(y0[2 * i + 1], 5.0f);
        }
      }
    }
  }
  multi.FeedSilence(100);
  multi.Reset();
  // Channel counts outside the range are clamped: 0 becomes 1 and 99 becomes the maximum.
  EXPECT_EQ(CTovraEQEngine(1, 0).GetChannelCount(), 1);
  EXPECT_EQ(CTovraEQEngine(1, 99).GetChannelCount(), CTovraEQEngine::kMaxChannels);
}

// Hosts prepare again at the rate they had (create, then resume): whatever the engine ran through before, a ramp
// included, it must then sound and design as one prepared once, to the bit.
TEST(TovraEQEngine, PreparingAgainAtTheSameRateActsAsAFirstPrepare) {
  const Params p = Shaped(2.0), q = Shaped(-4.0);
  const std::vector<float> x = TovraEQTest::Noise(3000, 7);
  for (double rate : {44100.0, 96000.0}) {
    // The first Prepare names a different host block in two of the three cases, so the second one
    // has to adopt 512 even though the rate is unchanged.
    for (int firstBlock : {0, 64, 512}) {
      SCOPED_TRACE(rate);
      SCOPED_TRACE(firstBlock);
      CTovraEQEngine once;
      ASSERT_TRUE(once.Prepare(rate, 512));
      once.SetProperties(q.data());
      const std::vector<float> expected = Process(once, x);

      CTovraEQEngine again;
      ASSERT_TRUE(again.Prepare(rate, firstBlock));
      again.SetProperties(p.data());
      Process(again, x);
      std::vector<float> y(100);
      // A ramp just before the second Prepare leaves ramp state and history behind, which must not
      // show in what follows.
      again.ProcessBlock(x.data(), 1, y.data(), 1, 100, p.data(), q.data());
      ASSERT_TRUE(again.Prepare(rate, 512));
      again.SetProperties(q.data());

      ASSERT_EQ(again.GetKernelLength(), once.GetKernelLength());
      EXPECT_EQ(again.GetLatency(), once.GetLatency());
      const int L = once.GetKernelLength();
      EXPECT_TRUE(std::equal(once.GetKernel(), once.GetKernel() + L, again.GetKernel()));
      EXPECT_TRUE(std::equal(once.GetMagnitudes(), once.GetMagnitudes() + once.GetBinCount(), again.GetMagnitudes()));
      const std::vector<float> got = Process(again, x);
      // No tolerance: the same layout and the same block division must give the same bits.
      for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(got[i], expected[i]) << i;
    }
  }
}

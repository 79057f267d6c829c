// The block paths of the meter and the analyzer against their one-sample definitions.
#include "dsp/analysis/AnalyzerLevels.h"
#include "dsp/analysis/CPeakMeterCore.h"
#include "dsp/analysis/PeakMeterKernels.h"
#include "dsp/analysis/TFFTAnalyzer.h"
#include "dsp/fft/TFFT.h"
#include "dsp/simd/SimdKernels.h"
#include "math/lut/LUTClassIds.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using Orvel::Audio::DSP::Algorithm::SpectrumCurves;
using Orvel::Audio::DSP::Algorithm::TFFTAnalyzer;
using Orvel::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower;
using Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower;
using Orvel::Audio::DSP::Filters::CPeakMeterCore;

namespace {

// Bursts of noise of changing loudness with stretches of silence, now and then above full scale.
std::vector<float> Signal(int count, std::uint32_t seed) {
  std::vector<float> x(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    const int section = (i / 700) % 5;
    x[i] = section == 3 ? 0.0f : static_cast<float>(noise * (0.3 + section) * (i % 97 == 0 ? 1.5 : 1.0));
  }
  return x;
}

}  // namespace

TEST(MeasuringBlockPaths, MeterBlocksFollowTheFollowersForAnyChannelCount) {
  // Attack, hold, release, meter hold, hold reset speed: the equalizer's defaults, slower held settings, the
  // longest release over a long run, and the defaults past their meter hold, the held level falling close above
  // the peak.
  const struct {
    double values[CPeakMeterCore::kParamCount];
    int total;
  } settings[] = {{{0, 0, 400, 1500, 15, 0, 0}, 9000},
                  {{2, 3, 50, 20, 60, 0, 0}, 9000},
                  {{0, 0, 3000, 0, 1, 0, 0}, 60000},
                  {{0, 0, 400, 1500, 15, 0, 0}, 160000}};
  // Quiet stretches release in closed form, rounded unlike the single steps: 5e-5 relative (0.0004 dB) covers a
  // long release drifting apart, far inside what the readings show.
  const auto near = [](float got, float want) { return std::fabs(got - want) <= 5e-5f * want; };
  for (const auto& setting : settings) {
    // Nine and ten channels are more than a follower keeps inside itself.
    for (int channels : {1, 2, 3, 4, 5, 6, 9, 10}) {
      CPeakMeterCore meter(channels, -60, 0, 10);
      ASSERT_TRUE(meter.SetParameters(setting.values, 44100));
      // The reference: the per-sample followers with the meter's coefficients.
      TMemPeakEnvelopeFollower<float> peak(channels);
      TPeakEnvelopeFollower<float> hold(channels);
      for (auto* f : {static_cast<TPeakEnvelopeFollower<float>*>(&peak), &hold}) {
        const auto& from = f == &hold ? meter.GetHoldFollower() : meter.GetPeakFollower();
        f->SetReleaseCoefficient(from.GetReleaseCoefficient());
        f->SetAttackCoefficient(from.GetAttackCoefficient());
        f->SetHoldLength(from.GetHoldLength());
      }
      // Interleaved samples (stride = channels), blocks of changing length.
      const int total = setting.total;
      std::vector<float> interleaved = Signal(total * channels, static_cast<std::uint32_t>(channels));
      // A NaN and an infinity (either resets the envelope to 0) and a stretch of tiny levels.
      interleaved[1203 * channels] = std::numeric_limits<float>::quiet_NaN();
      interleaved[4101 * channels + channels - 1] = -std::numeric_limits<float>::infinity();
      for (int i = 5000 * channels; i < 7000 * channels; ++i) interleaved[i] *= 1e-36f;
      int done = 0;
      for (int block = 1; done < total; block = block * 3 % 1021 + 1) {
        const int count = std::min(block, total - done);
        std::vector<const float*> samples(static_cast<std::size_t>(channels));
        std::vector<int> strides(static_cast<std::size_t>(channels), channels);
        for (int c = 0; c < channels; ++c) samples[c] = interleaved.data() + static_cast<long>(done) * channels + c;
        meter.Process(samples.data(), strides.data(), count);
        for (int i = 0; i < count; ++i)
          for (int c = 0; c < channels; ++c) hold.Step(c, peak.Step(c, samples[c][i * channels]));
        done += count;
        for (int c = 0; c < channels; ++c) {
          ASSERT_PRED2(near, meter.GetPeakFollower().GetEnvelope(c), peak.GetEnvelope(c))
              << channels << " " << c << " " << done;
          ASSERT_PRED2(near, meter.GetHoldFollower().GetEnvelope(c), hold.GetEnvelope(c))
              << channels << " " << c << " " << done;
          ASSERT_PRED2(near, meter.GetPeakFollower().GetMaximum(c), peak.GetMaximum(c));
          ASSERT_EQ(meter.GetPeakFollower().IsClipped(c), peak.IsClipped(c));
        }
      }
    }
  }
}

// A copied follower (filters copy their meters) carries on from the original's state and never shares it, with
// its channels inside it or on the heap.
TEST(MeasuringBlockPaths, CopiedFollowersKeepTheirOwnState) {
  for (int channels : {2, 8, 9, 12}) {
    TMemPeakEnvelopeFollower<float> original(channels);
    original.SetReleaseCoefficient(0.99f);
    original.SetAttackCoefficient(0.5f);
    original.SetHoldLength(3);
    for (int c = 0; c < channels; ++c) original.Step(c, 0.05f * static_cast<float>(c + 1));
    original.Step(channels - 1, 2.0f);
    TMemPeakEnvelopeFollower<float> copy(original);
    for (int c = 0; c < channels; ++c) {
      EXPECT_EQ(copy.GetEnvelope(c), original.GetEnvelope(c)) << channels << " " << c;
      EXPECT_EQ(copy.GetMaximum(c), original.GetMaximum(c)) << channels << " " << c;
      EXPECT_EQ(copy.IsClipped(c), c == channels - 1) << channels << " " << c;
    }
    const float before = original.GetEnvelope(0);
    copy.Step(0, 0.9f);
    copy.ClearClips();
    copy.ResetMaxima();
    EXPECT_EQ(original.GetEnvelope(0), before) << channels;
    EXPECT_TRUE(original.IsClipped(channels - 1)) << channels;
    EXPECT_GT(original.GetMaximum(channels - 1), 0.0f) << channels;
    EXPECT_GT(copy.GetEnvelope(0), before) << channels;
    EXPECT_EQ(copy.GetMaximum(channels - 1), 0.0f) << channels;
  }
}

// Every kernel set meters the portable kernel's bits, for any stride and length, through silence, NaN,
// infinities, subnormals and holds.
TEST(MeasuringBlockPaths, MeterKernelSetsAgreeToTheBit) {
  using namespace Orvel::Audio::DSP::Algorithm;
  std::vector<float> x = Signal(6000, 9);
  for (int i = 2000; i < 2600; ++i) x[i] = 1e-37f * x[i];
  x[901] = std::numeric_limits<float>::quiet_NaN();
  x[1703] = std::numeric_limits<float>::infinity();
  x[1704] = -std::numeric_limits<float>::infinity();
  x[2711] = std::numeric_limits<float>::denorm_min();
  CMeterSettings settings[2];
  settings[0].Set(0.99987f, 0, 0, 0.99996f, 0, 700);
  settings[1].Set(0.999f, 0.9f, 40, 0.9999f, 0, 90);
  for (int k = 1; const auto* set = SupportedSimdKernels(k); ++k) {
    SCOPED_TRACE(set->name);
    for (const CMeterSettings& s : settings)
      for (long stride : {1L, 3L})
        for (int block : {1, 8, 13, 512}) {
          CMeterChannel want, got;
          for (int done = 0; (done + block) * stride <= static_cast<long>(x.size()); done += block) {
            MeterChannelPortable(s, x.data() + done * stride, stride, block, want);
            set->meterChannel(s, x.data() + done * stride, stride, block, got);
          }
          EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0)
              << stride << " " << block << " " << want.peak << " " << got.peak;
        }
  }
}

// Settings set again keep their release sums only while both releases stay what they were made for.
TEST(MeasuringBlockPaths, MeterSettingsSetAgainMatchFreshOnesForEveryRelease) {
  using namespace Orvel::Audio::DSP::Algorithm;
  const float releases[][2] = {
      {0.999f, 0.9999f}, {0.999f, 0.9999f}, {0.99f, 0.9999f}, {0.99f, 0.999f}, {0.999f, 0.9999f}};
  CMeterSettings reused;
  for (const auto& r : releases) {
    reused.Set(r[0], 0.9f, 40, r[1], 0, 90);
    CMeterSettings fresh;
    fresh.Set(r[0], 0.9f, 40, r[1], 0, 90);
    EXPECT_EQ(reused.holdFromEnvelope, fresh.holdFromEnvelope) << r[0] << " " << r[1];
    EXPECT_EQ(reused.holdPairFromEnvelope, fresh.holdPairFromEnvelope);
    EXPECT_EQ(std::memcmp(reused.holdFromInputs, fresh.holdFromInputs, sizeof fresh.holdFromInputs), 0);
    EXPECT_EQ(std::memcmp(reused.holdPairFromInputs, fresh.holdPairFromInputs, sizeof fresh.holdPairFromInputs), 0);
  }
}

// Meters share the sums of recent release pairs per process: each pair reads its own sums, kept or made again after
// more pairs than are kept came in between.
TEST(MeasuringBlockPaths, MeterSettingsOfManyReleasePairsEachKeepTheirOwnSums) {
  using namespace Orvel::Audio::DSP::Algorithm;
  const float releases[][2] = {{0.9991f, 0.99991f}, {0.9991f, 0.99992f}, {0.9992f, 0.99991f},
                               {0.9993f, 0.99993f}, {0.9994f, 0.99994f}, {0.9995f, 0.99995f}};
  constexpr int kPairs = sizeof releases / sizeof releases[0];
  std::vector<CMeterSettings> first(kPairs);
  for (int i = 0; i < kPairs; ++i) first[i].Set(releases[i][0], 0.9f, 40, releases[i][1], 0, 90);
  for (int i = 1; i < kPairs; ++i) EXPECT_NE(first[i].holdFromEnvelope, first[i - 1].holdFromEnvelope) << i;
  for (int i = kPairs - 1; i >= 0; --i) {
    CMeterSettings again;
    again.Set(releases[i][0], 0.9f, 40, releases[i][1], 0, 90);
    EXPECT_EQ(again.holdFromEnvelope, first[i].holdFromEnvelope) << i;
    EXPECT_EQ(again.holdPairFromEnvelope, first[i].holdPairFromEnvelope) << i;
    EXPECT_EQ(std::memcmp(again.holdFromInputs, first[i].holdFromInputs, sizeof again.holdFromInputs), 0) << i;
    EXPECT_EQ(std::memcmp(again.holdPairFromInputs, first[i].holdPairFromInputs, sizeof again.holdPairFromInputs), 0)
        << i;
  }
}

TEST(MeasuringBlockPaths, AnalyzerBlocksGiveTheSpectrumOfSingleSamples) {
  // One frame, and eight overlapping frames with a phase, fed in blocks that end anywhere in a frame.
  const struct {
    int size, frames;
    double phase;
  } cases[] = {{2048, 1, 0.0}, {512, 8, 0.37}, {256, 3, 0.9}};
  for (const auto& c : cases) {
    TFFTAnalyzer<float, double, Orvel::Math::CDoubleSplineTable> single, blocks;
    for (auto* a : {&single, &blocks}) {
      a->SetPhase(c.phase);
      a->Configure(c.size, c.frames, 44100, 300, 6000, 22000);
      a->Reset();
    }
    const std::vector<float> x = Signal(20000, 5);
    for (float s : x) single.Push(s);
    int done = 0;
    for (int block = 7; done < static_cast<int>(x.size()); block = block * 5 % 1543 + 1) {
      const int count = std::min(block, static_cast<int>(x.size()) - done);
      blocks.PushBlock(x.data() + done, 1, count);
      done += count;
    }
    ASSERT_EQ(single.GetSpectrum(), blocks.GetSpectrum()) << c.size << " " << c.frames;
    for (int k = 0; k < c.frames; ++k) EXPECT_EQ(single.GetFramePosition(k), blocks.GetFramePosition(k));
    ASSERT_TRUE(single.UpdateTables());
    ASSERT_TRUE(blocks.UpdateTables());
    const auto& a = single.GetInstantTable().GetTable();
    const auto& b = blocks.GetInstantTable().GetTable();
    ASSERT_EQ(a.GetCount(), b.GetCount());
    EXPECT_TRUE(std::equal(a.GetStorage(), a.GetStorage() + a.GetCount() + 3, b.GetStorage()));
  }
}

TEST(MeasuringBlockPaths, LevelsAreTenLog10AboveTheThresholdAndTheFloorBelow) {
  std::vector<float> powers;
  for (double dB = -380; dB <= 380; dB += 0.37) powers.push_back(static_cast<float>(std::pow(10.0, dB / 10)));
  const float threshold = 1e-20f;
  // Exactly at the threshold counts as above it; zero, just below and the denormals as below.
  powers.insert(powers.end(), {threshold, std::nextafter(threshold, 0.0f), 0.0f, std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::infinity(), 1.0f, 2.0f, 1.41421354f, 1.41421366f});
  std::vector<double> levels(powers.size());
  SpectrumCurves(powers.data(), static_cast<int>(powers.size()), threshold, -200, 0, levels.data(), nullptr);
  for (std::size_t i = 0; i < powers.size(); ++i) {
    const double p = powers[i];
    if (std::isinf(p))
      EXPECT_EQ(levels[i], std::numeric_limits<double>::infinity());
    else if (p >= static_cast<double>(threshold))
      EXPECT_NEAR(levels[i], 10 * std::log10(p), 1e-6) << p;
    else
      EXPECT_EQ(levels[i], -200) << p;
  }
}

// Every kernel set's analyzer kernels give the portable ones' bits, for any length and odd values.
TEST(MeasuringBlockPaths, AnalyzerKernelSetsAgreeToTheBit) {
  using namespace Orvel::Audio::DSP::Algorithm;
  std::vector<float> powers;
  std::uint32_t seed = 5;
  for (int i = 0; i < 300; ++i) {
    seed = seed * 1664525u + 1013904223u;
    powers.push_back(static_cast<float>(std::pow(10.0, (static_cast<double>(seed >> 8) / 16777216.0 - 0.7) * 30)));
  }
  powers.insert(powers.begin() + 9, {0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::infinity(), 1.0f, 1.41421354f, 1.41421366f, 1e-20f});
  const std::vector<float> samples = Signal(301, 3);
  std::vector<double> re(samples.begin(), samples.end()), im(samples.rbegin(), samples.rend());
  for (int k = 1; const auto* set = SupportedSimdKernels(k); ++k) {
    SCOPED_TRACE(set->name);
    // A threshold below the normal floats lets zero and subnormal powers through too (no infinite one here, whose
    // repair would cover theirs).
    const std::vector<float> quiet = {1e-3f,  0.0f,   std::numeric_limits<float>::denorm_min(),
                                      1e-40f, 2.0f,   0.5f,
                                      1e-39f, 3.0f,   1.0f,
                                      0.0f,   7e-3f,  1e-30f,
                                      4.0f,   1e-45f, 9.0f,
                                      1e-20f, 0.25f};
    for (double threshold : {0.0, 1e-40}) {
      const int n = static_cast<int>(quiet.size());
      std::vector<double> want(n), got(n), maximumWant(n, -90.0), maximumGot(n, -90.0);
      SpectrumCurvesPortable(quiet.data(), n, threshold, -200, 0, want.data(), nullptr);
      set->spectrumCurves(quiet.data(), n, threshold, -200, 0, got.data(), nullptr);
      EXPECT_EQ(want, got) << threshold;
      SpectrumCurvesPortable(quiet.data(), n, threshold, -200, 2.5, want.data(), maximumWant.data());
      set->spectrumCurves(quiet.data(), n, threshold, -200, 2.5, got.data(), maximumGot.data());
      EXPECT_EQ(want, got) << threshold;
      EXPECT_EQ(maximumWant, maximumGot) << threshold;
    }
    for (int count : {1, 5, 8, 13, 64, 299}) {
      std::vector<double> want(count), got(count);
      SpectrumCurvesPortable(powers.data(), count, 1e-18, -200, 0, want.data(), nullptr);
      set->spectrumCurves(powers.data(), count, 1e-18, -200, 0, got.data(), nullptr);
      EXPECT_EQ(want, got) << count;
      // The held maximum beside the levels, from below and above them, falling through the infinite level too.
      std::vector<double> maximumWant(count), maximumGot(count);
      for (int i = 0; i < count; ++i) maximumWant[i] = maximumGot[i] = (i % 3 - 1) * 90.0;
      SpectrumCurvesPortable(powers.data(), count, 1e-18, -200, 2.5, want.data(), maximumWant.data());
      set->spectrumCurves(powers.data(), count, 1e-18, -200, 2.5, got.data(), maximumGot.data());
      EXPECT_EQ(want, got) << count;
      EXPECT_EQ(maximumWant, maximumGot) << count;
      for (int i = 0; i < count; ++i) EXPECT_EQ(maximumWant[i], std::max((i % 3 - 1) * 90.0 - 2.5, want[i])) << i;
      std::vector<float> smoothWant(powers.begin(), powers.begin() + count + 1), smoothGot(smoothWant);
      SmoothSpectrumPortable(smoothWant.data(), re.data(), im.data(), 1, count + 1, 3e-3, 0.9f, 0.2f);
      set->smoothSpectrum(smoothGot.data(), re.data(), im.data(), 1, count + 1, 3e-3, 0.9f, 0.2f);
      EXPECT_EQ(smoothWant, smoothGot) << count;
    }
  }
}

/*
 * Checks a spectrum analyzer filter through the curves it publishes. Audio goes in with a block's
 * Process, then ComputeOutputs and UpdateOutputCurves bring the curves up to date and dirty flags
 * tell which ones changed; Refresh wraps that sequence and lowers the flags, and CurvePoint reads
 * a value back. Curves come in pairs, an instant one followed by a maximum one, with one analysis
 * core for each pair. The flags start raised, so a first refresh is needed before a lowered flag
 * says anything about new audio.
 */
#include "core/containers/CDirty.h"
#include "datamodel/objects/IConstCurveInfo.h"
#include "dsp/analysis/CSpectrumAnalyzer.h"
#include "dsp/info/CFilterProductInfo.h"
#include "math/functions/IFunction.h"
#include "tests/measuring/MeasuringTestUtil.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

using namespace Orvel::Audio::DSP;
using MeasuringTest::CBlock;
using MeasuringTest::InitWithDefaults;
using Orvel::Audio::DSP::Filters::CSpectrumAnalyzer;
using Orvel::Audio::DSP::Filters::CSpectrumAnalyzerConfig;

namespace {

// The fixed default seed gives analyzers built from equal configs the same starting frame phase,
// so their readings can be compared exactly.
CSpectrumAnalyzerConfig Config(int channels, std::uint64_t seed = 7) {
  CSpectrumAnalyzerConfig config;
  config.channels = channels;
  config.phaseSeed = seed;
  return config;
}

// Gives all channels the same sine of amplitude 1, starting at zero. The angle is computed in
// double and only the result is narrowed, so long blocks do not drift in phase.
void FillSine(CBlock& block, double frequency, double fs) {
  for (auto& channel : block.data)
    for (std::size_t i = 0; i < channel.size(); ++i)
      channel[i] = static_cast<float>(std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / fs));
}

// Runs the output refresh; true when any curve flag was raised (the flags are cleared again).
bool Refresh(IFilter& filter) {
  filter.ComputeOutputs();
  filter.UpdateOutputCurves();
  bool any = false;
  IDirtyFlags& flags = filter.GetOutputCurvesDirty();
  for (int i = 0; i < flags.GetCount(); ++i) {
    // The loop does not stop at the first raised flag, because the others must be cleared too: one
    // left over would make the next call report a change that never happened.
    any = any || flags.Get(i).IsDirty();
    flags.Get(i).Clear();
  }
  return any;
}

// The published curve at curve point `point` of core `channel`.
double CurvePoint(const CSpectrumAnalyzer& analyzer, int curve, int point) {
  // Two curves share a core, so curves 0 and 1 read core 0 while 2 and 3 read core 1. The instant
  // table also supplies the x scale for the maximum curve.
  const auto& table = analyzer.GetCore(curve / 2).GetInstantTable().GetTable();
  // Spreads the points evenly from 0 to the table's maximum: point 0 maps to 0 and point count - 1
  // to the maximum itself. The table needs at least two points, or the divisor is zero.
  return analyzer.GetOutputCurvesValues().Get(curve).GetValue(point * table.GetMax() / (table.GetCount() - 1));
}

}  // namespace

TEST(SpectrumAnalyzerFilter, PublishesTwoNamedCurvesPerChannel) {
  const struct {
    int channels;
    std::vector<std::string> names;
  } cases[] = {
      {1, {"Instant Spectrum", "Max Spectrum"}},
      {2, {"Instant Spectrum(1)", "Max Spectrum(1)", "Instant Spectrum(2)", "Max Spectrum(2)"}},
  };
  for (const auto& c : cases) {
    CSpectrumAnalyzerConfig config = Config(c.channels);
    config.minFrequency = 30;
    config.maxFrequency = 18000;
    config.minLevel = -90;
    CSpectrumAnalyzer analyzer(config);
    const IConstCurveInfos& infos = analyzer.GetOutputCurvesInfos();
    ASSERT_EQ(infos.GetCount(), static_cast<int>(c.names.size()));
    EXPECT_EQ(analyzer.GetOutputCurvesValues().GetCount(), infos.GetCount());
    EXPECT_EQ(analyzer.GetOutputCurvesDirty().GetCount(), infos.GetCount());
    EXPECT_EQ(analyzer.GetProcessInfo().GetInputs().GetCount(), c.channels);
    EXPECT_EQ(analyzer.GetProcessInfo().GetOutputs().GetCount(), 0);
    for (int i = 0; i < infos.GetCount(); ++i) {
      const auto& info = infos.Get(i);
      EXPECT_STREQ(info.GetName(), c.names[i].c_str());
      // Instant curves sit at even indexes, so with two channels indexes 0 and 2 are instant and 1
      // and 3 are maximum.
      const bool instant = i % 2 == 0;
      EXPECT_STREQ(info.GetXInfo().GetUnit(), "Hz");
      // The configured frequency limits are expected on the instant curves only; the maximum
      // curves report 10 to 22000 whatever the config says. The level limit checked below applies
      // to both kinds.
      EXPECT_EQ(info.GetXInfo().GetMin(), instant ? 30 : 10);
      EXPECT_EQ(info.GetXInfo().GetMax(), instant ? 18000 : 22000);
      EXPECT_STREQ(info.GetYInfo().GetName(), "Gain");
      EXPECT_EQ(info.GetYInfo().GetMin(), -90);
      EXPECT_EQ(info.GetYInfo().GetMax(), 0);
      EXPECT_EQ(info.GetYInfo().GetDefault(), -90);
    }
  }

  const char* names[] = {"Precision", "Speed", "Attack", "Release", "Peak Reset", "Abs Threshold", "Rel Threshold"};
  const double defaults[] = {7, 100, 0, 300, 0, -120, 0};
  const CSpectrumAnalyzer analyzer(Config(1));
  const IConstParamInfos& params = analyzer.GetInputParamsInfos();
  ASSERT_EQ(params.GetCount(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_STREQ(params.Get(i).GetName(), names[i]);
    EXPECT_EQ(params.Get(i).GetDefault(), defaults[i]) << names[i];
  }
  EXPECT_EQ(params.Get(0).GetType(), 1);
  EXPECT_STREQ(analyzer.GetProductInfo().GetName(), "Spectrum Analyzer");
}

TEST(SpectrumAnalyzerFilter, BinCentreSineReadsMinusSixDecibelsOnEveryChannel) {
  const double fs = 44100;
  CSpectrumAnalyzer analyzer(Config(2));
  InitWithDefaults(analyzer, fs);
  EXPECT_EQ(analyzer.GetCore(0).GetSize(), 2048);
  // The cores start dirty: the first refresh publishes every curve even before any audio.
  EXPECT_TRUE(Refresh(analyzer));
  EXPECT_FALSE(Refresh(analyzer));

  const int bin = 100;
  // The frames start with an offset shorter than one frame, so three frames' worth of samples
  // holds at least one whole frame whatever the phase.
  CBlock block(2, 3 * 2048);
  // 100 * 44100 / 2048 is about 2153.3 Hz, which makes exactly 100 cycles in 2048 samples, so the
  // peak lies on point 100 and not between two points.
  FillSine(block, bin * fs / 2048, fs);
  block.Process(analyzer);
  // Refresh is not used here because it would clear the flags that the loop below inspects.
  analyzer.ComputeOutputs();
  analyzer.UpdateOutputCurves();
  for (int curve = 0; curve < 4; ++curve) {
    EXPECT_TRUE(analyzer.GetOutputCurvesDirty().Get(curve).IsDirty()) << curve;
    // A sine of amplitude 1 splits evenly between its positive and negative frequency, so one side
    // reads 20 * log10(0.5) = -6.02.
    EXPECT_NEAR(CurvePoint(analyzer, curve, bin), -6.02, 0.1) << curve;
    EXPECT_EQ(CurvePoint(analyzer, curve, bin + 200), -200) << "below the threshold reads the core floor";
  }
  EXPECT_EQ(analyzer.GetTailLength(), analyzer.GetCore(0).GetTailLength());
}

// Without the maximum curves the instant ones read the same, and the maximum ones stay empty and never change.
TEST(SpectrumAnalyzerFilter, InstantCurvesAloneReadAsWithTheMaximumOnes) {
  const double fs = 44100;
  // Both configs keep the default seed, so the two analyzers cut their frames at the same places.
  // The exact comparison at the end depends on that.
  CSpectrumAnalyzerConfig instantOnly = Config(1);
  instantOnly.maximumCurves = false;
  CSpectrumAnalyzer both(Config(1)), alone(instantOnly);
  InitWithDefaults(both, fs);
  InitWithDefaults(alone, fs);
  CBlock block(1, 3 * 2048);
  FillSine(block, 100 * fs / 2048, fs);
  for (CSpectrumAnalyzer* analyzer : {&both, &alone}) {
    block.Process(*analyzer);
    analyzer->ComputeOutputs();
    analyzer->UpdateOutputCurves();
  }
  EXPECT_TRUE(alone.GetOutputCurvesDirty().Get(0).IsDirty());
  EXPECT_FALSE(alone.GetOutputCurvesDirty().Get(1).IsDirty());
  // A cast to a reference throws std::bad_cast if the curve is of another type, so a wrong type
  // fails the test instead of giving a null pointer.
  const auto& instant = dynamic_cast<const CSpectrumAnalyzer::CCurveFunction&>(alone.GetOutputCurvesValues().Get(0));
  const auto& maximum = dynamic_cast<const CSpectrumAnalyzer::CCurveFunction&>(alone.GetOutputCurvesValues().Get(1));
  EXPECT_EQ(maximum.GetTable().GetCount(), 0);
  // Nor does the analysis keep one of its own, in a copy either.
  const CSpectrumAnalyzer copy(alone);
  // One pointer is to a non-const object and the other to a const one; the cast gives both the
  // same type, without which the braced list could not be deduced.
  for (const CSpectrumAnalyzer* analyzer : {static_cast<const CSpectrumAnalyzer*>(&alone), &copy})
    EXPECT_EQ(analyzer->GetCore(0).GetMaximumTable().GetTable().GetCount(), 0);
  // The counterpart of the check above: a maximum table does fill when its curves are on, so the
  // zero counts really come from the switch.
  EXPECT_GT(both.GetCore(0).GetMaximumTable().GetTable().GetCount(), 0);
  const auto& reference = dynamic_cast<const CSpectrumAnalyzer::CCurveFunction&>(both.GetOutputCurvesValues().Get(0));
  ASSERT_EQ(instant.GetTable().GetCount(), reference.GetTable().GetCount());
  for (int i = 0; i < instant.GetTable().GetCount(); i += 7) EXPECT_EQ(CurvePoint(alone, 0, i), CurvePoint(both, 0, i));
}

TEST(SpectrumAnalyzerFilter, SeededFramePhaseIsReproducibleAndCopiesAnalyseOnTheirOwn) {
  const double fs = 48000;
  // 1234.5 * 2048 / 48000 = 52.67, so the sine falls between two points and 53 is the nearest. The
  // Refresh inside also lowers the flags, which the last check of this test relies on.
  auto run = [&](CSpectrumAnalyzer& analyzer) {
    CBlock block(1, 5000);
    FillSine(block, 1234.5, fs);
    block.Process(analyzer);
    Refresh(analyzer);
    return CurvePoint(analyzer, 0, 53);
  };
  CSpectrumAnalyzer a(Config(1, 42)), b(Config(1, 42)), other(Config(1, 43));
  EXPECT_EQ(a.GetPhase(), b.GetPhase());
  EXPECT_NE(a.GetPhase(), other.GetPhase());
  EXPECT_GE(a.GetPhase(), 0.0);
  EXPECT_LT(a.GetPhase(), 1.0);
  InitWithDefaults(a, fs);
  InitWithDefaults(b, fs);
  // The first frame starts early by the phase's share of 2048 samples, cut to a whole number: a
  // phase of 0.25 would give -512. As the phase stays below 1, the position lies between -2047 and
  // 0.
  EXPECT_EQ(a.GetCore(0).GetFramePosition(0), -static_cast<int>(2048 * a.GetPhase()));
  EXPECT_EQ(run(a), run(b));

  std::unique_ptr<IFilter> copy(a.Clone());
  auto& clone = dynamic_cast<CSpectrumAnalyzer&>(*copy);
  // A clone draws a phase of its own instead of taking over the original's.
  EXPECT_NE(clone.GetPhase(), a.GetPhase());
  // Were the curve object shared, refreshing the clone would overwrite what the original
  // publishes.
  EXPECT_NE(&clone.GetOutputCurvesValues().Get(0), &a.GetOutputCurvesValues().Get(0));
  InitWithDefaults(clone, fs);
  CBlock loud(1, 3 * 2048, 0.5f);
  loud.Process(clone);
  Refresh(clone);
  // A constant signal lies wholly at 0 Hz and is not split between two frequencies, so point 0
  // reads its full level: 20 * log10(0.5) = -6.02.
  EXPECT_NEAR(CurvePoint(clone, 0, 0), 20 * std::log10(0.5), 0.1);
  EXPECT_FALSE(Refresh(a)) << "the original saw none of the copy's audio";
}

TEST(SpectrumAnalyzerFilter, BadInputIsIgnoredOrClamped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN is listed apart from zero and the negative rate because comparisons such as rate <= 0 are
  // false for it, so a plain range check would let it through.
  for (double rate : {0.0, -44100.0, nan}) {
    CSpectrumAnalyzer fresh(Config(1));
    InitWithDefaults(fresh, rate);
    EXPECT_EQ(fresh.GetCore(0).GetSize(), 0) << rate;
    CBlock block(1, 4096, 0.5f);
    // Nothing is expected of the result: with a core of size 0 the call only has to return without
    // touching absent buffers.
    block.Process(fresh);

    CSpectrumAnalyzer configured(Config(1));
    InitWithDefaults(configured, 44100);
    // An unusable rate after a good one must leave the earlier setup as it was, hence the size of
    // 2048 below.
    InitWithDefaults(configured, rate);
    EXPECT_EQ(configured.GetCore(0).GetSize(), 2048) << rate;
  }

  // Fewer streams than channels: nothing is analysed.
  CSpectrumAnalyzer stereo(Config(2));
  InitWithDefaults(stereo, 44100);
  // Lowers the flags that are raised from the start; without this the check below would see them
  // and not the effect of the mono block.
  Refresh(stereo);
  CBlock mono(1, 3 * 2048, 0.5f);
  mono.Process(stereo);
  EXPECT_FALSE(Refresh(stereo));

  // Precision 1 at 100 Hz asks for an analysis of less than one sample: it runs on two.
  CSpectrumAnalyzer slow(Config(1));
  InitWithDefaults(slow, 100);
  MeasuringTest::ApplyParam(slow, CSpectrumAnalyzer::kPrecision, 1);
  EXPECT_EQ(slow.GetCore(0).GetSize(), 2);
  CBlock block(1, 64, 0.5f);
  block.Process(slow);
  Refresh(slow);
  for (int i = 0; i < slow.GetCore(0).GetInstantTable().GetTable().GetCount(); ++i)
    EXPECT_TRUE(std::isfinite(CurvePoint(slow, 0, i))) << i;
}

TEST(SpectrumAnalyzerFilter, ProcessingAndPublishingAllocateNothing) {
  // Construction, initialisation and the block's own buffers come before the counting scope, since
  // they may allocate.
  CSpectrumAnalyzer analyzer(Config(2));
  InitWithDefaults(analyzer, 44100);
  CBlock block(2, 512, 0.25f);

  OrvelTest::AllocScope scope;
  // 20 blocks of 512 are 10240 samples, five times the 2048 of a frame, so whole analyses fall
  // inside the counted stretch and not just buffering.
  for (int i = 0; i < 20; ++i) {
    block.Process(analyzer);
    analyzer.ComputeOutputs();
    analyzer.UpdateOutputCurves();
  }
  EXPECT_EQ(scope.Allocations(), 0u);
}

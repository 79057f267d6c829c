/*
 * Drives whole equalizer filters and checks what they publish besides audio: peak readings, a
 * response curve, spectrum curves and the tail length. The usual path is Init, an optional
 * parameter change, Process, then an output refresh whose dirty flags tell which curves changed.
 * Readings and curves are only current after that refresh, so the checks come behind it. The later
 * tests compare a two-channel equalizer with two single ones, and its meter with a separate peak
 * meter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "core/containers/CDirty.h"
#include "datamodel/objects/IConstCurveInfo.h"
#include "dsp/analysis/CPeakMeter.h"
#include "dsp/info/CProcessInfo.h"
#include "dsp/properties/CFilterProperties.h"
#include "dsp/streams/CAudioStream.h"
#include "dsp/streams/CAudioStreams.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "math/functions/IFunction.h"
#include "tests/equalizer/TovraEQTestUtil.h"

using namespace PluginsFilters;
using namespace Orvel::Audio::DSP;

namespace {

constexpr double kOutputsRate = 44100.0;

void InitOutputsFilter(IFilter& eq) {
  CFilterConfig config;
  config.applyDefaults = true;
  eq.Init(config, kOutputsRate);
}

// Rebuilds the full property set from the defaults on each call, so a value set by an earlier call
// is not kept: after it, only the given parameter differs from its default.
void ApplyParam(CTovraEQ& eq, int index, double value) {
  CFilterProperties props;
  props.SetupFrom(eq);
  props.FillFromDefaults(eq);
  props.GetParamsValues().Set(index, value);
  eq.ApplyProperties(props);
}

// Runs in place, with one stream as both input and output, and drops the samples; callers look
// only at the readings and curves left behind. The phase starts at zero on each call.
void ProcessSine(IFilter& eq, int count, double frequency, float amplitude) {
  std::vector<float> x(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    x[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * i / kOutputsRate));
  CAudioStreamToStreams streams(new CAudioStream(x.data(), count), true);
  CProcessContext context;
  context.inputs = &streams;
  context.outputs = &streams;
  context.samplesCount = count;
  eq.Process(context);
}

// One output refresh; returns which curve flags were raised and clears them.
std::vector<bool> Refresh(IFilter& eq) {
  eq.ComputeOutputs();
  eq.UpdateOutputCurves();
  std::vector<bool> raised;
  IDirtyFlags& flags = eq.GetOutputCurvesDirty();
  for (int i = 0; i < flags.GetCount(); ++i) {
    raised.push_back(flags.Get(i).IsDirty());
    // A flag left raised would make the next refresh report a change that did not happen.
    flags.Get(i).Clear();
  }
  return raised;
}

}  // namespace

TEST(TovraEQOutputs, MeterReadingsArePrivateAndTwoCurvesArePublished) {
  // Init is not called, so the names, ranges, counts and starting readings of -60 must all be
  // there after construction.
  const CTovraEQ eq;
  EXPECT_EQ(eq.GetOutputParamsInfos().GetCount(), 0) << "the host sees no output parameter";
  EXPECT_EQ(eq.GetOutputParamsValues().GetCount(), 0);
  const IConstParamInfos& meters = eq.GetGUIOutputParamsInfos();
  ASSERT_EQ(meters.GetCount(), 2);
  ASSERT_EQ(eq.GetGUIOutputParamsValues().GetCount(), 2);
  const char* names[] = {"Peak", "Peak Hold"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_STREQ(meters.Get(i).GetName(), names[i]);
    EXPECT_STREQ(meters.Get(i).GetUnit(), "dB");
    EXPECT_EQ(meters.Get(i).GetMin(), -60);
    EXPECT_EQ(meters.Get(i).GetMax(), 0);
    EXPECT_EQ(eq.GetGUIOutputParamsValues().Get(i), -60);
  }

  const IConstCurveInfos& curves = eq.GetOutputCurvesInfos();
  ASSERT_EQ(curves.GetCount(), 2);
  ASSERT_EQ(eq.GetOutputCurvesValues().GetCount(), 2);
  // The cast is there because the flags are fetched through a non-const object; they are only
  // counted here.
  ASSERT_EQ(const_cast<CTovraEQ&>(eq).GetOutputCurvesDirty().GetCount(), 2);
  EXPECT_STREQ(curves.Get(CTovraEQ::kResponseCurve).GetName(), "Frequency Response (Gain)");
  EXPECT_STREQ(curves.Get(CTovraEQ::kSpectrumCurve).GetName(), "Spectrum");
  const double yRanges[2][2] = {{-40, 40}, {-120, 0}};
  for (int i = 0; i < 2; ++i) {
    const auto& x = curves.Get(i).GetXInfo();
    EXPECT_STREQ(x.GetUnit(), "Hz");
    EXPECT_EQ(x.GetMin(), 20);
    EXPECT_EQ(x.GetMax(), 22000);
    // The geometric mean of the range, about 663 Hz, sits halfway on a log axis; on a linear one
    // it would be near 0.03.
    EXPECT_NEAR(x.GetPositionMapper()->ValueToPosition(std::sqrt(20.0 * 22000.0)), 0.5, 1e-9) << "log axis";
    EXPECT_EQ(curves.Get(i).GetYInfo().GetMin(), yRanges[i][0]);
    EXPECT_EQ(curves.Get(i).GetYInfo().GetMax(), yRanges[i][1]);
  }
  // Addresses are compared, not values: the published spectrum must be the analyzer's own curve
  // object, not a copy that could lag behind it.
  EXPECT_EQ(&eq.GetOutputCurvesValues().Get(CTovraEQ::kSpectrumCurve),
            &eq.GetAnalyzer().GetOutputCurvesValues().Get(0));
}

TEST(TovraEQOutputs, ResponseCurveShowsTheKernelsMagnitudeOncePerDesign) {
  CTovraEQ eq;
  InitOutputsFilter(eq);
  EXPECT_TRUE(Refresh(eq)[CTovraEQ::kResponseCurve]) << "the first design is shown";
  // Nothing was changed since the last refresh, so the same design must not be announced twice.
  EXPECT_FALSE(Refresh(eq)[CTovraEQ::kResponseCurve]);

  ApplyParam(eq, kTovraEQFirstBand + 2, 12.0);
  EXPECT_TRUE(Refresh(eq)[CTovraEQ::kResponseCurve]);
  const CTovraEQEngine& engine = eq.GetEngine();
  const Orvel::Math::IFunction& response = eq.GetOutputCurvesValues().Get(CTovraEQ::kResponseCurve);
  for (double f : {20.0, 100.0, 640.0, 3000.0, 21000.0}) {
    // The reference sums the kernel's taps directly at each frequency, independent of the curve's
    // own evaluation.
    const double expected = TovraEQTest::ToDecibels(
        TovraEQTest::KernelMagnitude(engine.GetKernel(), engine.GetKernelLength(), f, kOutputsRate));
    EXPECT_NEAR(response.GetValue(f), expected, 1e-6) << f;
  }
}

TEST(TovraEQOutputs, AnalysisOffFeedsNoAnalyzerWhileTheMeterKeepsMetering) {
  CTovraEQ eq;
  InitOutputsFilter(eq);
  // Clears the flags raised by the first design, so the later check sees only what happens with
  // analysis off.
  Refresh(eq);
  ApplyParam(eq, kTovraEQAnalysis, 0.0);
  ProcessSine(eq, 3 * 2048, 1000.0, 0.5f);
  EXPECT_FALSE(Refresh(eq)[CTovraEQ::kSpectrumCurve]);
  // The default settings are flat, so a sine of amplitude 0.5 should read about 20 * log10(0.5) =
  // -6.02 dB, even though no spectrum is produced.
  EXPECT_NEAR(eq.GetGUIOutputParamsValues().Get(0), 20 * std::log10(0.5), 0.5) << "Peak";
  EXPECT_NEAR(eq.GetGUIOutputParamsValues().Get(1), 20 * std::log10(0.5), 0.5) << "Peak Hold";

  ApplyParam(eq, kTovraEQAnalysis, 1.0);
  ProcessSine(eq, 3 * 2048, 1000.0, 0.5f);
  EXPECT_TRUE(Refresh(eq)[CTovraEQ::kSpectrumCurve]);
  const Orvel::Math::IFunction& spectrum = eq.GetOutputCurvesValues().Get(CTovraEQ::kSpectrumCurve);
  EXPECT_GT(spectrum.GetValue(1000.0), -20.0);
  // The level alone could come from broadband content; the 40 dB drop at 5 kHz shows that the
  // curve has its peak at the tone.
  EXPECT_GT(spectrum.GetValue(1000.0), spectrum.GetValue(5000.0) + 40.0);
}

TEST(TovraEQOutputs, TailIsTheAnalyzersAndCopiesPublishTheirOwnObjects) {
  auto eq = std::make_unique<CTovraEQ>();
  InitOutputsFilter(*eq);
  // Two analysis frames plus the 300 ms release falling through 200 dB.
  EXPECT_EQ(eq->GetTailLength(), 2 * 2048 + 13230 * 200 / 20);

  std::unique_ptr<IFilter> copy(eq->Clone());
  EXPECT_NE(&copy->GetOutputCurvesValues().Get(0), &eq->GetOutputCurvesValues().Get(0));
  EXPECT_NE(&copy->GetOutputCurvesValues().Get(1), &eq->GetOutputCurvesValues().Get(1));
  // The original is destroyed before the copy is used, so a curve, analyzer or meter still
  // pointing into it would fail in the steps below.
  eq.reset();
  InitOutputsFilter(*copy);
  ProcessSine(*copy, 3 * 2048, 440.0, 0.25f);
  const std::vector<bool> raised = Refresh(*copy);
  EXPECT_TRUE(raised[0] && raised[1]);
  EXPECT_GT(copy->GetOutputCurvesValues().Get(1).GetValue(440.0), -30.0);
  EXPECT_NEAR(copy->GetGUIOutputParamsValues().Get(0), 20 * std::log10(0.25), 0.5);
}

namespace {

// Two channels through one equalizer, as a two-channel build derives it.
class CTwoChannelTovraEQ : public CTovraEQ {
 public:
  CTwoChannelTovraEQ() : CTovraEQ(2, 1) {}
  // Overridden so that a clone keeps this type, and with it the two-channel process info below.
  IFilter* Clone() const override { return new CTwoChannelTovraEQ(*this); }
  const IProcessInfo& GetProcessInfo() const override {
    // Static because a reference is returned: the object has to outlive the call, and all
    // instances can share it.
    static const CProcessInfo info(2, 2);
    return info;
  }
};

}  // namespace

TEST(TovraEQOutputs, SeveralChannelsShareTheFilterAndAreMeteredEach) {
  CTwoChannelTovraEQ stereo;
  CTovraEQ left, right;
  for (CTovraEQ* eq : {static_cast<CTovraEQ*>(&stereo), &left, &right}) {
    InitOutputsFilter(*eq);
    // All three filters get the same setting, since the comparison below only holds for identical
    // kernels.
    ApplyParam(*eq, kTovraEQFirstBand + 4, -9.0);
  }
  const IConstParamInfos& meters = stereo.GetGUIOutputParamsInfos();
  ASSERT_EQ(meters.GetCount(), 4);
  // Readings are grouped by channel, peak before hold, so index 3 is the second channel's hold and
  // index 2 its peak.
  EXPECT_STREQ(meters.Get(3).GetName(), "Peak Hold(2)");
  // One response curve for the shared filter plus one spectrum for each of the two channels.
  ASSERT_EQ(stereo.GetOutputCurvesValues().GetCount(), 3);
  // The second channel's spectrum is the analyzer's curve 2, not 1, so the analyzer's index is not
  // the channel number.
  EXPECT_EQ(&stereo.GetOutputCurvesValues().Get(2), &stereo.GetAnalyzer().GetOutputCurvesValues().Get(2));

  const int n = 1000;
  std::vector<float> l(n), r(n);
  for (int i = 0; i < n; ++i) {
    l[i] = 0.5f * static_cast<float>(std::sin(0.03 * i));
    r[i] = 0.1f * static_cast<float>(std::cos(0.2 * i));
  }
  // Copied before processing because the stereo run overwrites its buffers; the single filters
  // need the untouched input.
  std::vector<float> l1 = l, r1 = r;
  CAudioStreams streams(2, new CAudioStream[2], true);
  dynamic_cast<CAudioStream&>(streams.Get(0)).Set(l.data(), n);
  dynamic_cast<CAudioStream&>(streams.Get(1)).Set(r.data(), n);
  CProcessContext context;
  context.inputs = &streams;
  context.outputs = &streams;
  context.samplesCount = n;
  stereo.Process(context);
  // The context is reused: only the streams are swapped, and samplesCount stays at n from the
  // stereo run.
  for (auto [eq, x] : {std::pair{&left, &l1}, std::pair{&right, &r1}}) {
    CAudioStreamToStreams one(new CAudioStream(x->data(), n), true);
    context.inputs = &one;
    context.outputs = &one;
    eq->Process(context);
  }
  for (int i = 0; i < n; ++i) {
    // Exact equality, with no tolerance: a channel must come out the same whether it is processed
    // beside another or alone.
    ASSERT_EQ(l[i], l1[i]) << i;
    ASSERT_EQ(r[i], r1[i]) << i;
  }
  stereo.ComputeOutputs();
  left.ComputeOutputs();
  right.ComputeOutputs();
  EXPECT_EQ(stereo.GetGUIOutputParamsValues().Get(0), left.GetGUIOutputParamsValues().Get(0));
  EXPECT_EQ(stereo.GetGUIOutputParamsValues().Get(2), right.GetGUIOutputParamsValues().Get(0));
}

// The equalizer meters its own output, every channel, for blocks of any length: the readings are those of a peak
// meter with the same settings fed that output.
TEST(TovraEQOutputs, MeterReadsTheOutputAsAPeakMeterDoes) {
  CTwoChannelTovraEQ eq;
  InitOutputsFilter(eq);
  ApplyParam(eq, kTovraEQFirstBand + 1, 9.0);
  // The reference meter takes its level limits from the equalizer's own meter, so the two can
  // differ only in how they are fed and not in their settings.
  const Filters::CPeakMeter& inner = eq.GetMeter();
  Filters::CPeakMeterConfig config;
  config.channels = 2;
  config.minLevel = inner.GetCore().GetMinLevel();
  config.maxLevel = inner.GetCore().GetMaxLevel();
  config.peakMaxLevel = inner.GetCore().GetPeakMaxLevel();
  Filters::CPeakMeter meter(config);
  InitOutputsFilter(meter);

  std::uint32_t seed = 5;
  constexpr int kLongestBlock = 701;
  std::vector<float> l(kLongestBlock), r(kLongestBlock);
  CAudioStreams streams(2, new CAudioStream[2], true);
  // Block lengths run 1, 8, 57, 400, 698, 681 and so on. The remainder is at most 700, so a block
  // never exceeds the 701 samples allocated. The comma order matters: done must advance by the
  // block just processed before block takes its next value.
  for (int block = 1, done = 0; done < 3 * 44100; done += block, block = block * 7 % kLongestBlock + 1) {
    for (int i = 0; i < block; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The top 24 bits of the seed fit a float exactly, and dividing by 2^24 gives noise in
      // [-0.5, 0.5).
      const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
      // The level switches every 20000 samples between peaks of about 0.7 and 0.1, so the readings
      // are compared while rising and while falling.
      l[i] = (done / 20000 % 2 == 0 ? 1.4f : 0.2f) * noise;
      r[i] = 0.3f * static_cast<float>(std::sin(0.01 * (done + i)));
    }
    dynamic_cast<CAudioStream&>(streams.Get(0)).Set(l.data(), block);
    dynamic_cast<CAudioStream&>(streams.Get(1)).Set(r.data(), block);
    CProcessContext context;
    context.inputs = &streams;
    context.outputs = &streams;
    context.samplesCount = block;
    eq.Process(context);
    // Must follow the equalizer: processing is in place, so the shared streams now hold its
    // output, which is what the reference meter has to read.
    meter.Process(context);
    // Both meters skip the refresh together, so some readings cover several blocks; refreshing
    // only one of them would make the two drift apart.
    if (done % 5 != 0) continue;
    eq.ComputeOutputs();
    meter.ComputeOutputs();
    // The two sides index differently: the equalizer has two readings per channel, so channel 1's
    // hold is 2 * 1 + 1 = 3, while the peak meter uses its own per-channel count and positions.
    for (int c = 0; c < 2; ++c)
      for (int k : {Filters::CPeakMeterCore::kPeak, Filters::CPeakMeterCore::kPeakHold})
        ASSERT_EQ(eq.GetGUIOutputParamsValues().Get(2 * c + (k == Filters::CPeakMeterCore::kPeakHold)),
                  meter.GetOutputParamsValues().Get(Filters::CPeakMeterCore::kOutputsPerChannel * c + k))
            << done << " " << c << " " << k;
  }
}

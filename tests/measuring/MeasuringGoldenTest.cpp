// Published meter readings and spectrum curves over a fixed fixture of noise, sines and silence, compared with
// a table recorded from the straightforward per-sample implementation. Faster code must publish the same numbers.
// Set ORVEL_RECORD_MEASURING_GOLDEN=<file> to write the table anew instead of comparing.
#include "dsp/analysis/CPeakMeter.h"
#include "dsp/analysis/CSpectrumAnalyzer.h"
#include "tests/measuring/MeasuringTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

using namespace Orvel::Audio::DSP;
using MeasuringTest::CBlock;
using Orvel::Audio::DSP::Filters::CPeakMeter;
using Orvel::Audio::DSP::Filters::CPeakMeterConfig;
using Orvel::Audio::DSP::Filters::CSpectrumAnalyzer;
using Orvel::Audio::DSP::Filters::CSpectrumAnalyzerConfig;

namespace {

const double kGolden[] = {
#include "tests/measuring/MeasuringGolden.inc"
};

constexpr double kRate = 44100;
constexpr int kBlock = 512;

// Two channels, 3 s: noise and sines with a sudden step, a near-full-scale square, then silence.
float FixtureSample(int channel, int i, std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  const double noise = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
  const double t = i / kRate;
  const double pi2 = 2 * std::numbers::pi;
  if (i < 22050) return static_cast<float>(channel == 0 ? 1.6 * noise : 0.8 * std::sin(pi2 * 997 * t));
  if (i < 44100)
    return static_cast<float>(channel == 0 ? 0.5 * std::sin(pi2 * 61 * t) + 0.3 * std::sin(pi2 * 5003 * t)
                                           : 0.05 * noise);
  if (i < 55000) return channel == 0 ? (((i / 40) & 1) != 0 ? 0.9f : -0.9f) : static_cast<float>(1.1 * noise);
  return 0.0f;
}

void SetParams(IFilter& filter, const std::vector<double>& values) {
  CFilterProperties props;
  props.SetupFrom(filter);
  props.FillFromDefaults(filter);
  for (std::size_t i = 0; i < values.size(); ++i) props.GetParamsValues().Set(static_cast<int>(i), values[i]);
  filter.ApplyProperties(props);
}

// Every published number of the fixture run, in a fixed order.
std::vector<double> Record() {
  CPeakMeterConfig meterConfig;
  meterConfig.channels = 2;
  CPeakMeter meter(meterConfig);
  CPeakMeter slowMeter(meterConfig);
  CSpectrumAnalyzerConfig analyzerConfig;
  analyzerConfig.channels = 2;
  analyzerConfig.phaseSeed = 11;
  CSpectrumAnalyzer analyzer(analyzerConfig);
  analyzerConfig.phaseSeed = 12;
  CSpectrumAnalyzer fine(analyzerConfig);
  for (IFilter* filter : std::vector<IFilter*>{&meter, &slowMeter, &analyzer, &fine})
    MeasuringTest::InitWithDefaults(*filter, kRate);
  // Attack, hold and a held level that falls; a fine analysis with several frames, smoothing and thresholds.
  SetParams(slowMeter, {3, 20, 250, 400, 30, 0, 0});
  SetParams(fine, {10, 150, 20, 200, 12, -70, 25});

  std::vector<double> out;
  CBlock block(2, kBlock);
  std::uint32_t seeds[2] = {1, 2};
  int index = 0;
  for (int b = 0; b < 3 * 44100 / kBlock; ++b) {
    for (int c = 0; c < 2; ++c)
      for (int j = 0; j < kBlock; ++j) block.data[c][j] = FixtureSample(c, index + j, seeds[c]);
    index += kBlock;
    for (IFilter* filter : std::vector<IFilter*>{&meter, &slowMeter, &analyzer, &fine}) block.Process(*filter);
    if (b % 2 != 1) continue;
    for (CPeakMeter* m : {&meter, &slowMeter}) {
      m->ComputeOutputs();
      const IConstDoubleValues& values = m->GetOutputParamsValues();
      for (int i = 0; i < values.GetCount(); ++i) out.push_back(values.Get(i));
    }
    if (b % 16 != 15) continue;
    for (CSpectrumAnalyzer* a : {&analyzer, &fine}) {
      a->ComputeOutputs();
      a->UpdateOutputCurves();
      for (int curve = 0; curve < 4; ++curve) {
        const auto& table =
            dynamic_cast<const CSpectrumAnalyzer::CCurveFunction&>(a->GetOutputCurvesValues().Get(curve)).GetTable();
        const int step = std::max(1, table.GetCount() / 24);
        for (int i = 0; i < table.GetCount(); i += step) out.push_back(table.GetValues()[i]);
        out.push_back(table.GetValues()[table.GetCount() - 1]);
      }
    }
  }
  return out;
}

}  // namespace

TEST(MeasuringGolden, PublishedReadingsAndCurvesMatchTheRecordedTable) {
  const std::vector<double> values = Record();
  if (const char* path = std::getenv("ORVEL_RECORD_MEASURING_GOLDEN")) {
    FILE* file = std::fopen(path, "w");
    ASSERT_NE(file, nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) std::fprintf(file, "%.10g,%s", values[i], i % 8 == 7 ? "\n" : " ");
    std::fprintf(file, "\n");
    std::fclose(file);
    GTEST_SKIP() << "recorded " << values.size() << " values";
  }
  ASSERT_EQ(values.size(), std::size(kGolden));
  int reported = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Readings are in dB: 0.001 dB, or one part in a million of the value.
    const double tolerance = std::max(0.001, 1e-6 * std::fabs(kGolden[i]));
    if (std::fabs(values[i] - kGolden[i]) > tolerance && reported++ < 10)
      ADD_FAILURE() << "value " << i << ": " << values[i] << " recorded " << kGolden[i];
  }
  EXPECT_EQ(reported, 0);
}

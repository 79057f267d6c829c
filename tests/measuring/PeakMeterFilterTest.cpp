/*
 * Checks the peak meter as a filter: the parameters and readings it publishes, metering through
 * Process, and what it does with blocks or sample rates it cannot use. Readings follow a fixed
 * path: Init applies the defaults, Process feeds samples, and ComputeOutputs refreshes the
 * published values before they are read. Readings are laid out channel by channel, four to a
 * channel, so a core output index addresses the first channel directly.
 */
#include "datamodel/objects/IConstParamInfo.h"
#include "dsp/analysis/CPeakMeter.h"
#include "dsp/info/CFilterProductInfo.h"
#include "tests/measuring/MeasuringTestUtil.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Orvel::Audio::DSP;
using MeasuringTest::CBlock;
using MeasuringTest::InitWithDefaults;
using Orvel::Audio::DSP::Filters::CPeakMeter;
using Orvel::Audio::DSP::Filters::CPeakMeterConfig;
using Orvel::Audio::DSP::Filters::CPeakMeterCore;

namespace {

CPeakMeterConfig PeakConfig(int channels, bool editorOnly = false) {
  CPeakMeterConfig config;
  config.channels = channels;
  config.editorOnly = editorOnly;
  return config;
}

// Refreshes the published values before reading, since Process alone is not relied on to update
// them. Works only for a meter that is not editor-only, whose readings sit in the other list.
double Reading(CPeakMeter& meter, int index) {
  meter.ComputeOutputs();
  return meter.GetOutputParamsValues().Get(index);
}

}  // namespace

TEST(PeakMeterFilter, PublishesFourNamedReadingsPerChannelToTheChosenAudience) {
  const struct {
    int channels;
    bool editorOnly;
    std::vector<std::string> names;
  } cases[] = {
      {1, false, {"Peak", "Peak Hold", "Peak Max", "Clipped"}},
      {1, true, {"Peak", "Peak Hold", "Peak Max", "Clipped"}},
      {2,
       false,
       {"Peak(1)", "Peak Hold(1)", "Peak Max(1)", "Clipped(1)", "Peak(2)", "Peak Hold(2)", "Peak Max(2)",
        "Clipped(2)"}},
  };
  for (const auto& c : cases) {
    // No Init here: names, ranges and default readings must be in place straight after
    // construction.
    const CPeakMeter meter(PeakConfig(c.channels, c.editorOnly));
    const IConstParamInfos& infos = c.editorOnly ? meter.GetGUIOutputParamsInfos() : meter.GetOutputParamsInfos();
    const IConstParamInfos& other = c.editorOnly ? meter.GetOutputParamsInfos() : meter.GetGUIOutputParamsInfos();
    const IConstDoubleValues& values = c.editorOnly ? meter.GetGUIOutputParamsValues() : meter.GetOutputParamsValues();
    // The readings go to one audience only, so the other list must be empty, both infos and
    // values.
    EXPECT_EQ(other.GetCount(), 0);
    EXPECT_EQ((c.editorOnly ? meter.GetOutputParamsValues() : meter.GetGUIOutputParamsValues()).GetCount(), 0);
    ASSERT_EQ(infos.GetCount(), static_cast<int>(c.names.size()));
    ASSERT_EQ(values.GetCount(), infos.GetCount());
    for (int i = 0; i < infos.GetCount(); ++i) {
      const auto& info = infos.Get(i);
      EXPECT_STREQ(info.GetName(), c.names[i].c_str());
      // Position within the channel's group of four: index 6 gives 2, the second channel's Peak
      // Max, whose upper limit is 10 instead of 0.
      const int j = i % 4;
      EXPECT_EQ(info.GetType(), j == 3 ? 0 : 2);
      EXPECT_EQ(info.GetMin(), j == 3 ? 0 : -60);
      EXPECT_EQ(info.GetMax(), j == 2 ? 10 : j == 3 ? 1 : 0);
      EXPECT_STREQ(info.GetUnit(), j == 3 ? "" : "dB");
      EXPECT_EQ(values.Get(i), info.GetDefault());
    }
  }

  const char* names[] = {"Attack", "Hold", "Release", "Meter Hold", "Hold Reset Speed", "Clip Reset", "Max Peak Reset"};
  const double defaults[] = {0, 0, 400, 1500, 15, 0, 0};
  const CPeakMeter meter(PeakConfig(1));
  const IConstParamInfos& params = meter.GetInputParamsInfos();
  ASSERT_EQ(params.GetCount(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_STREQ(params.Get(i).GetName(), names[i]);
    EXPECT_EQ(params.Get(i).GetDefault(), defaults[i]) << names[i];
    EXPECT_EQ(params.Get(i).GetType(), i < 5 ? 2 : 3) << names[i];
  }
  EXPECT_STREQ(params.Get(5).GetDescription(), "Resets the Clip Memory when value changes");
  EXPECT_STREQ(meter.GetProductInfo().GetName(), "Peak Meter");
}

// One meter runs through the whole test, so every block builds on the state left by the one
// before.
TEST(PeakMeterFilter, MetersPeaksClipsAndReleaseThroughProcess) {
  CPeakMeter meter(PeakConfig(1));
  InitWithDefaults(meter, 44100);
  EXPECT_EQ(meter.GetTailLength(), 242550);

  CBlock half(1, 64, 0.5f);
  half.Process(meter);
  EXPECT_NEAR(Reading(meter, CPeakMeterCore::kPeak), -6.02, 0.01);
  EXPECT_EQ(Reading(meter, CPeakMeterCore::kClipped), 0);

  CBlock full(1, 1, 1.0f);
  full.Process(meter);
  EXPECT_EQ(Reading(meter, CPeakMeterCore::kClipped), 0) << "full scale itself does not clip";
  // The smallest float above 1 sets the clip flag, yet is still about 0 dB, which the later peak,
  // hold and maximum checks rely on.
  CBlock over(1, 1, std::nextafter(1.0f, 2.0f));
  over.Process(meter);
  EXPECT_EQ(Reading(meter, CPeakMeterCore::kClipped), 1);

  // 400 ms release: 20 dB down after 17640 samples of silence; the held level stays.
  CBlock silence(1, 17640);
  silence.Process(meter);
  EXPECT_NEAR(Reading(meter, CPeakMeterCore::kPeak), -20, 0.05);
  // The 17640 silent samples are well inside the 66150-sample meter hold, so the held level has
  // not begun to fall.
  EXPECT_NEAR(Reading(meter, CPeakMeterCore::kPeakHold), 0, 0.01);

  // ApplyParam sends the defaults with this one value changed, so the switch goes from 0 to 1
  // while Max Peak Reset stays at 0 and the maximum survives.
  MeasuringTest::ApplyParam(meter, 5, 1);  // "Clip Reset" crosses 0.5
  EXPECT_EQ(Reading(meter, CPeakMeterCore::kClipped), 0);
  EXPECT_NEAR(Reading(meter, CPeakMeterCore::kPeakMax), 0, 0.01) << "only the clip memory was reset";
}

// A block with the wrong channel count, or a context without outputs, must be skipped whole,
// leaving peaks, held levels, maxima and clip flags of both channels as they were.
TEST(PeakMeterFilter, BlocksItCannotMeterLeaveEveryReading) {
  CPeakMeter meter(PeakConfig(2));
  InitWithDefaults(meter, 44100);
  CBlock stereo(2, 32, 0.5f);
  stereo.Process(meter);
  meter.ComputeOutputs();
  std::vector<double> before;
  for (int i = 0; i < 8; ++i) before.push_back(meter.GetOutputParamsValues().Get(i));

  // At 1.5 any metered sample would set the clip flag and raise the maximum, so a partly processed
  // block would show.
  CBlock mono(1, 4096, 1.5f);
  mono.Process(meter);
  CProcessContext noOutputs;
  noOutputs.inputs = &stereo.streams;
  noOutputs.samplesCount = 32;
  // Same length as before, so the vector keeps its buffer and the stream still points at valid
  // samples, now loud enough to show if metered.
  stereo.data[0].assign(32, 1.5f);
  meter.Process(noOutputs);
  meter.ComputeOutputs();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(meter.GetOutputParamsValues().Get(i), before[i]) << i;
}

// A meter that has had no usable rate reports a tail of 0, while one configured earlier keeps its
// tail of 242550 when Init is called again with a bad rate.
TEST(PeakMeterFilter, UnusableSampleRatesIgnoreTheParameters) {
  for (double rate : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN()}) {
    CPeakMeter fresh(PeakConfig(1));
    InitWithDefaults(fresh, rate);
    EXPECT_EQ(fresh.GetTailLength(), 0) << rate;

    CPeakMeter configured(PeakConfig(1));
    InitWithDefaults(configured, 44100);
    InitWithDefaults(configured, rate);
    EXPECT_EQ(configured.GetTailLength(), 242550) << rate;
  }
}

TEST(PeakMeterFilter, MeteringAndReadingAllocateNothing) {
  CPeakMeter meter(PeakConfig(2));
  InitWithDefaults(meter, 48000);
  CBlock block(2, 256, 0.3f);
  // Counting starts after construction, Init and the block's own buffers. The loop then covers
  // both metering and publishing, so neither may allocate, on the first pass or later.
  OrvelTest::AllocScope scope;
  for (int i = 0; i < 10; ++i) {
    block.Process(meter);
    meter.ComputeOutputs();
  }
  EXPECT_EQ(scope.Allocations(), 0u);
}

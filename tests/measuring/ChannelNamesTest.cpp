/*
 * Checks the names under which curves and meter outputs are published for each channel. Published
 * builds the whole list channel by channel, and the tests compare it with the expected texts. With
 * one channel the base name stands alone; with more, the channel number counted from 1 follows in
 * brackets.
 */
#include "dsp/analysis/ChannelNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvel::Audio::DSP::Filters;

namespace {

// The published descriptions in order: per channel, every base name.
std::vector<std::string> Published(const std::vector<const char*>& bases, int channels) {
  std::vector<std::string> names;
  Orvel::Core::CCharString name;
  for (int c = 0; c < channels; ++c)
    for (const char* base : bases) {
      // The same name object is refilled on each pass, so its text is copied out before the next
      // call.
      ChannelDescriptionName(base, c, channels, name);
      names.emplace_back(name.GetText());
    }
  return names;
}

TEST(ChannelNames, SpectrumCurvesAreNumberedOnlyWithSeveralChannels) {
  const std::vector<const char*> curves = {kInstantSpectrumName, kMaxSpectrumName};
  EXPECT_EQ(Published(curves, 1), (std::vector<std::string>{"Instant Spectrum", "Max Spectrum"}));
  EXPECT_EQ(Published(curves, 2), (std::vector<std::string>{"Instant Spectrum(1)", "Max Spectrum(1)",
                                                            "Instant Spectrum(2)", "Max Spectrum(2)"}));
}

TEST(ChannelNames, MeterOutputsAreNumberedPerChannel) {
  const std::vector<const char*> outputs(std::begin(kPeakMeterOutputNames), std::end(kPeakMeterOutputNames));
  EXPECT_EQ(Published(outputs, 1), (std::vector<std::string>{"Peak", "Peak Hold", "Peak Max", "Clipped"}));
  const std::vector<std::string> twelve = Published(outputs, 12);
  // Index = channel * 4 + output: 4 is the first output of channel 2, and 47 = 11 * 4 + 3 the last
  // output of channel 12.
  EXPECT_EQ(twelve[4], "Peak(2)");
  EXPECT_EQ(twelve[47], "Clipped(12)");
}

}  // namespace

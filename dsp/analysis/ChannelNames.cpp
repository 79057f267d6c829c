/*
 * Builds a channel's output name by appending its number: "Peak" for channel index 1 of 2 becomes
 * "Peak(2)".
 */
#include "dsp/analysis/ChannelNames.h"

#include "core/serialization/IntToString.h"

namespace Orvel::Audio::DSP::Filters {

void ChannelDescriptionName(const char* base, int channel, int channelCount, Core::CCharString& name) {
  name = base;
  if (channelCount < 2) return;
  Core::CCharString number;
  Core::IntToString(channel + 1, number);
  name.Append("(");
  name.Append(number);
  name.Append(")");
}

}  // namespace Orvel::Audio::DSP::Filters

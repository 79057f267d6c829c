// Names of the per-channel output descriptions of the measuring filters: with one channel the names stay,
// with more each copy gets the channel number, 1-based, in brackets right after the name.
#pragma once

#include "core/string/CCharString.h"

namespace Orvel::Audio::DSP::Filters {

// Curve names of the spectrum analyzer, two per channel.
inline constexpr const char* kInstantSpectrumName = "Instant Spectrum";
inline constexpr const char* kMaxSpectrumName = "Max Spectrum";

// Output parameter names of the peak meter, four per channel.
inline constexpr const char* kPeakMeterOutputNames[] = {"Peak", "Peak Hold", "Peak Max", "Clipped"};

// Sets name to base for a single channel, else to base + "(" + (channel + 1) + ")".
void ChannelDescriptionName(const char* base, int channel, int channelCount, Core::CCharString& name);

}  // namespace Orvel::Audio::DSP::Filters

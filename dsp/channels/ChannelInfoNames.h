#pragma once
// Name building shared by the channel info adapters; texts are built at construction only.
#include <string>

namespace Orvel::Audio::DSP::ChannelInfoNames {

// The name followed by the suffix; a missing name counts as empty.
std::string WithSuffix(const char* name, const char* suffix);
// The first "(L)" replaced by `left`, or else the first "(R)" replaced by `right`; otherwise the name.
std::string WithMarkerReplaced(const char* name, const char* left, const char* right);

}  // namespace Orvel::Audio::DSP::ChannelInfoNames

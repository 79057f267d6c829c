#pragma once
// Channel counts as a host binding offers them: a zero count takes the other's, two zeros give
// stereo.

namespace Orvel::Audio::DSP {
class IIOConfiguration;
}

namespace Orvel::Audio::Plugin {

void NormalizeChannelCounts(int& inputs, int& outputs);
// The configuration's input and output counts, normalised.
void GetDefaultChannelCounts(const DSP::IIOConfiguration& configuration, int& inputs, int& outputs);

}  // namespace Orvel::Audio::Plugin

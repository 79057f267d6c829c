#pragma once

namespace Orvel::Audio::DSP {

class IFilter;

// Input and output channel counts of the filter's current I/O configuration.
void GetFilterChannelCounts(const IFilter& filter, int& inputs, int& outputs);

}  // namespace Orvel::Audio::DSP

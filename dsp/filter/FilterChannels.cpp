/*
 * Both counts come from the layout the filter reports at the moment of the call, so neither
 * follows a later change.
 */
#include "dsp/filter/FilterChannels.h"

#include "dsp/filter/IFilter.h"
#include "dsp/info/IIOConfiguration.h"

namespace Orvel::Audio::DSP {

void GetFilterChannelCounts(const IFilter& filter, int& inputs, int& outputs) {
  const IIOConfiguration& configuration = filter.GetIOConfiguration();
  inputs = configuration.GetInputs().GetCount();
  outputs = configuration.GetOutputs().GetCount();
}

}  // namespace Orvel::Audio::DSP

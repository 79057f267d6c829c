/*
 * Fills in missing channel counts, whether passed in directly or read from a filter's
 * configuration.
 */
#include "plugin/engine/ChannelCounts.h"

#include "dsp/info/IIOConfiguration.h"

namespace Orvel::Audio::Plugin {

void NormalizeChannelCounts(int& inputs, int& outputs) {
  // Counts 0 and 2 become 2 and 2, while 1 and 2 stay as given.
  if (inputs == 0) inputs = outputs;
  if (outputs == 0) outputs = inputs;
  if (inputs == 0 && outputs == 0) {
    inputs = 2;
    outputs = 2;
  }
}

void GetDefaultChannelCounts(const DSP::IIOConfiguration& configuration, int& inputs, int& outputs) {
  inputs = configuration.GetInputs().GetCount();
  outputs = configuration.GetOutputs().GetCount();
  NormalizeChannelCounts(inputs, outputs);
}

}  // namespace Orvel::Audio::Plugin

/*
 * Gives the stereo equalizer its product description and routes its blocks: steady ones with at
 * least two channels on both sides go to the two halves in one paired call, the rest to the base
 * class.
 */
#include "filters/stereo/CStereoTovraEQ.h"

#include "dsp/info/CFilterProductInfo.h"
#include "dsp/streams/IAudioStreams.h"

namespace PluginsFilters {

const Orvel::Audio::DSP::IConstFilterProductInfo& CStereoTovraEQ::GetProductInfo() const {
  static const Orvel::Audio::DSP::CFilterProductInfo info("Corvane Audio", "Stereo Tovra EQ", "5.0",
                                                          "Copyright (c) Corvane Audio. All rights reserved.",
                                                          "Stereo Linear phase EQ", 9, "");
  return info;
}

void CStereoTovraEQ::Process(const Orvel::Audio::DSP::CProcessContext& context) {
  // The null tests come first because the channel counts are read through those pointers.
  if (context.variations != nullptr || context.inputs == nullptr || context.outputs == nullptr ||
      context.inputs->GetCount() < 2 || context.outputs->GetCount() < 2) {
    TFullStereoFromMonoFilter<CTovraEQ>::Process(context);
    return;
  }
  // Stream lengths are handled inside this call, which runs the halves one after the other when
  // their usable counts differ.
  CTovraEQ::ProcessSteadyPair(GetLeftFilter(), context.inputs->Get(0), context.outputs->Get(0), GetRightFilter(),
                              context.inputs->Get(1), context.outputs->Get(1), context.samplesCount);
}

}  // namespace PluginsFilters

#pragma once
#include "dsp/info/CFilterProductInfo.h"
#include "filters/tovraeq/CTovraEQ.h"

namespace PluginsFilters {

// The Stereo build's filter: one equalizer with one set of thirteen parameters applied to two channels.
// Both channels run through the same kernel, gain and ramp, each with its own input history, and each is
// metered and analysed. Unlike the mono equalizer its ramp steps after every full group of four samples,
// and a skipped silent stretch clears the second channel's history outright.
class CTovraEQStereo : public CTovraEQ {
 public:
  CTovraEQStereo() : CTovraEQ(2, 1) { Engine().SetRampSteps(CTovraEQEngine::kStepAfterFourth); }
  CTovraEQStereo(const CTovraEQStereo& other) = default;

  Orvel::Audio::DSP::IFilter* Clone() const override;
  const Orvel::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  const Orvel::Audio::DSP::IProcessInfo& GetProcessInfo() const override;

 protected:
  void Prepare(const Orvel::Audio::DSP::CFilterConfig& config, double sampleRate) override;
  // Channel 1's history takes count zeros; channel 2's is cleared (its samples are long silent by then).
  void SkipSilentSamples(int count) override;
};

}  // namespace PluginsFilters

#pragma once
#include "dsp/info/CFilterProductInfo.h"
#include "filters/tovraeq/CTovraEQ.h"

namespace PluginsFilters {

// The Stereo build's filter: one equalizer with one set of thirteen parameters applied to two channels.
// Both channels run through the same kernel, gain and ramp, each with its own input history, and each is
// metered and analysed.
class CTovraEQStereo : public CTovraEQ {
 public:
  CTovraEQStereo() : CTovraEQ(2, 1) {}
  CTovraEQStereo(const CTovraEQStereo& other) = default;

  Orvel::Audio::DSP::IFilter* Clone() const override;
  const Orvel::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  const Orvel::Audio::DSP::IProcessInfo& GetProcessInfo() const override;

 protected:
  void Prepare(const Orvel::Audio::DSP::CFilterConfig& config, double sampleRate) override;
};

}  // namespace PluginsFilters

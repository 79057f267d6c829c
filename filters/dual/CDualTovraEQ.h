#pragma once
#include "dsp/channels/TMSLRFromStereoFilter.h"
#include "dsp/info/CFilterProductInfo.h"
#include "filters/stereo/CStereoTovraEQ.h"

namespace PluginsFilters {

// The Dual build's filter: "Stereo Mode" (left/right or mid/side), then a complete equalizer for each of
// the two channels, labelled "(1)" and "(2)".
class CDualTovraEQ : public Orvel::Audio::DSP::TMSLRFromStereoFilter<CStereoTovraEQ> {
 public:
  CDualTovraEQ() : TMSLRFromStereoFilter<CStereoTovraEQ>(false) {}
  CDualTovraEQ(const CDualTovraEQ& other) : IFilter(), TMSLRFromStereoFilter<CStereoTovraEQ>(other) {}

  Orvel::Audio::DSP::IFilter* Clone() const override { return new CDualTovraEQ(*this); }
  const Orvel::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  // The shared product information is built here rather than on first use from the audio thread.
  void Init(const Orvel::Audio::DSP::CFilterConfig& config, double sampleRate) override {
    GetProductInfo();
    TMSLRFromStereoFilter<CStereoTovraEQ>::Init(config, sampleRate);
  }
};

}  // namespace PluginsFilters

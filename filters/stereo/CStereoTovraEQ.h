#pragma once
#include "dsp/channels/TFullStereoFromMonoFilter.h"
#include "dsp/info/CFilterProductInfo.h"
#include "filters/tovraeq/CTovraEQ.h"

namespace PluginsFilters {

// Two mono equalizers as one left/right filter, each channel with its own thirteen parameters and its own
// outputs (" (L)" then " (R)"). It is the inner filter of the Dual equalizer.
class CStereoTovraEQ : public Orvel::Audio::DSP::TFullStereoFromMonoFilter<CTovraEQ> {
 public:
  CStereoTovraEQ() = default;
  CStereoTovraEQ(const CStereoTovraEQ& other) : IFilter(), TFullStereoFromMonoFilter<CTovraEQ>(other) {}

  Orvel::Audio::DSP::IFilter* Clone() const override { return new CStereoTovraEQ(*this); }
  const Orvel::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  // The shared product information is built here rather than on first use from the audio thread.
  void Init(const Orvel::Audio::DSP::CFilterConfig& config, double sampleRate) override {
    GetProductInfo();
    TFullStereoFromMonoFilter<CTovraEQ>::Init(config, sampleRate);
  }
  // A block without parameter changes goes straight to the two halves.
  void Process(const Orvel::Audio::DSP::CProcessContext& context) override;
  // Process for such a block over unit-stride samples of n each (the outputs may be the inputs): a caller that
  // already looked at the streams hands over their samples.
  void ProcessSteady(const float* in0, const float* in1, float* out0, float* out1, int n) {
    CTovraEQ::ProcessSteadyPair(GetLeftFilter(), in0, out0, GetRightFilter(), in1, out1, n);
  }
};

}  // namespace PluginsFilters

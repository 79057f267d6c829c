#pragma once
#include "dsp/filter/CBaseCoreDSPFilter.h"
#include "filters/tovraeq/CTovraEQEngine.h"

namespace PluginsFilters {

// The mono equalizer as a framework filter: one input stream, one output stream, thirteen parameters.
class CTovraEQ : public Orvel::Audio::DSP::CBaseCoreDSPFilter {
 public:
  CTovraEQ();
  CTovraEQ(const CTovraEQ& other) = default;

  Orvel::Audio::DSP::IFilter* Clone() const override;
  const Orvel::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  const Orvel::Audio::DSP::IProcessInfo& GetProcessInfo() const override;

  const CTovraEQEngine& GetEngine() const { return mEngine; }

 protected:
  void SetProperties(const Orvel::Audio::DSP::IConstDoubleValues& values) override;
  void SkipSilentSamples(int count) override;
  void Prepare(const Orvel::Audio::DSP::CFilterConfig& config, double sampleRate) override;
  void Reset() override;
  void ProcessBlock(const Orvel::Audio::DSP::IAudioStreams& inputs, Orvel::Audio::DSP::IAudioStreams& outputs,
                    int samplesCount, const Orvel::Audio::DSP::IConstFilterPropertiesVariations* variations) override;

 private:
  CTovraEQEngine mEngine;
};

}  // namespace PluginsFilters

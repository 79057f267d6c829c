#pragma once
#include "dsp/info/CFilterProductInfo.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeq/CTovraEQEngine.h"

namespace PluginsFilters {

// The Stereo build's filter: one equalizer with one set of thirteen parameters applied to two channels.
// Channel 1 goes through the mono equalizer; channel 2 through a second engine that is given exactly the
// same parameters, ramps and silences, so both channels always run the same kernel and gain.
class CTovraEQStereo : public CTovraEQ {
 public:
  CTovraEQStereo() = default;
  CTovraEQStereo(const CTovraEQStereo& other) = default;

  Orvel::Audio::DSP::IFilter* Clone() const override;
  const Orvel::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  const Orvel::Audio::DSP::IProcessInfo& GetProcessInfo() const override;

  const CTovraEQEngine& GetSecondEngine() const { return mSecond; }

 protected:
  void SetProperties(const Orvel::Audio::DSP::IConstDoubleValues& values) override;
  void SkipSilentSamples(int count) override;
  void Prepare(const Orvel::Audio::DSP::CFilterConfig& config, double sampleRate) override;
  void Reset() override;
  void ProcessBlock(const Orvel::Audio::DSP::IAudioStreams& inputs, Orvel::Audio::DSP::IAudioStreams& outputs,
                    int samplesCount, const Orvel::Audio::DSP::IConstFilterPropertiesVariations* variations) override;

 private:
  void FollowFirst();

  CTovraEQEngine mSecond;
};

}  // namespace PluginsFilters

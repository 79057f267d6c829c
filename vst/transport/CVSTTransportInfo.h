#pragma once
// The host's transport for one block. The host is asked for its time information only at the first query,
// and at most once in the object's life.
#include "dsp/filter/ITransportInfo.h"
#include "vst/abi/VstAbi.h"

namespace Vst {
class CEffectBase;
}

namespace OrvelExt::VSTPlugin {

class CVSTTransportInfo : public Orvel::Audio::DSP::ITransportInfo {
 public:
  // What is asked of the host: positions, tempo, bars, cycle, time signature and clock.
  static constexpr int32_t kRequestMask = 0xBE00;

  explicit CVSTTransportInfo(Vst::CEffectBase* effect) : mEffect(effect) {}

  double GetTempo() override;
  int GetTimeSigNumerator() override;
  int GetTimeSigDenominator() override;
  bool IsPlaying() override;
  bool IsCycleActive() override;
  bool IsRecording() override;
  int64_t GetSamplePosition() override;
  double GetTimeInSeconds() override;
  double GetPPQPosition() override;
  double GetBarStartPosition() override;
  double GetCycleStartPosition() override;
  double GetCycleEndPosition() override;
  int GetSMPTEFrameRate() override;
  double GetSMPTEOffset() override;

 private:
  // The host's record when it gave one and the flag is set, else null.
  const Vst::VstTimeInfo* Valid(int32_t flag);
  const Vst::VstTimeInfo* Fetch();

  Vst::CEffectBase* mEffect;
  const Vst::VstTimeInfo* mInfo = nullptr;
  bool mFetched = false;
};

}  // namespace OrvelExt::VSTPlugin

/*
 * Builds and copies channel layouts, and sets up the default layout with no alternatives and a
 * latency of -1 until the owner fills them in.
 */
#include "dsp/info/CProcessInfo.h"

namespace Orvel::Audio::DSP {

// Negative counts become 0. A given description array must hold at least as many elements as its
// count.
CIOConfiguration::CIOConfiguration(int inputs, int outputs, const char* name, const CInputInfo* inputInfos,
                                   const COutputInfo* outputInfos)
    : CObjectInfo(name), mInputs(inputs > 0 ? inputs : 0), mOutputs(outputs > 0 ? outputs : 0) {
  if (inputInfos) {
    for (int i = 0; i < mInputs.GetCount(); ++i) mInputs.GetVector()[i].CopyFrom(inputInfos[i]);
  }
  if (outputInfos) {
    for (int i = 0; i < mOutputs.GetCount(); ++i) mOutputs.GetVector()[i].CopyFrom(outputInfos[i]);
  }
}

CIOConfiguration& CIOConfiguration::operator=(const CIOConfiguration& other) {
  if (&other == this) return *this;
  CopyTexts(other);
  mInputs = other.mInputs;
  mOutputs = other.mOutputs;
  mInputBuses = other.mInputBuses;
  mOutputBuses = other.mOutputBuses;
  // Comes last so that listeners find texts, channels and buses already replaced.
  NotifyChanged();
  return *this;
}

CProcessInfo::CProcessInfo(int inputs, int outputs, const CInputInfo* inputInfos, const COutputInfo* outputInfos)
    : CIOConfiguration(inputs, outputs, "Main", inputInfos, outputInfos) {}

}  // namespace Orvel::Audio::DSP

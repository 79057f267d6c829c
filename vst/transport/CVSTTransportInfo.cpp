/*
 * Answers transport queries from a single host time record, fetched lazily and shared by all
 * getters, so the values read during one block agree with each other. Most getters go through
 * Valid, which also checks the flag for their field, and give 0 or false when the host gave no
 * record or left the flag clear.
 */
#include "vst/transport/CVSTTransportInfo.h"

#include <cmath>

#include "vst/base/CEffectBase.h"

namespace OrvelExt::VSTPlugin {

const Vst::VstTimeInfo* CVSTTransportInfo::Fetch() {
  if (!mFetched) {
    // Set before the call and whatever it returns, so a host that answers null is not asked again
    // by the next getter.
    mFetched = true;
    mInfo = mEffect ? mEffect->getTimeInfo(kRequestMask) : nullptr;
  }
  return mInfo;
}

const Vst::VstTimeInfo* CVSTTransportInfo::Valid(int32_t flag) {
  const Vst::VstTimeInfo* info = Fetch();
  return info && (info->flags & flag) ? info : nullptr;
}

double CVSTTransportInfo::GetTempo() {
  const auto* t = Valid(Vst::kVstTempoValid);
  return t ? t->tempo : 0.0;
}

int CVSTTransportInfo::GetTimeSigNumerator() {
  const auto* t = Valid(Vst::kVstTimeSigValid);
  return t ? t->timeSigNumerator : 0;
}

int CVSTTransportInfo::GetTimeSigDenominator() {
  const auto* t = Valid(Vst::kVstTimeSigValid);
  return t ? t->timeSigDenominator : 0;
}

bool CVSTTransportInfo::IsPlaying() {
  // The flag is itself the answer here; no field of the record is read.
  return Valid(Vst::kVstTransportPlaying) != nullptr;
}

bool CVSTTransportInfo::IsCycleActive() {
  return Valid(Vst::kVstTransportCycleActive) != nullptr;
}

bool CVSTTransportInfo::IsRecording() {
  return Valid(Vst::kVstTransportRecording) != nullptr;
}

int64_t CVSTTransportInfo::GetSamplePosition() {
  // Position and sample rate have no validity flag in the record, so only a missing record is
  // checked.
  const auto* t = Fetch();
  if (!t) return 0;
  // Adding a half before the truncating cast rounds to the nearest sample: 99.6 becomes 100.1,
  // then 100.
  const double rounded = t->samplePos + 0.5;
  // A position no 64-bit count can hold reads as unknown rather than overflowing the conversion.
  if (!(std::fabs(rounded) < 9.2e18)) return 0;
  return static_cast<int64_t>(rounded);
}

double CVSTTransportInfo::GetTimeInSeconds() {
  const auto* t = Fetch();
  return t && t->sampleRate != 0.0 ? t->samplePos / t->sampleRate : 0.0;
}

double CVSTTransportInfo::GetPPQPosition() {
  const auto* t = Valid(Vst::kVstPpqPosValid);
  return t ? t->ppqPos : 0.0;
}

double CVSTTransportInfo::GetBarStartPosition() {
  const auto* t = Valid(Vst::kVstBarsValid);
  return t ? t->barStartPos : 0.0;
}

double CVSTTransportInfo::GetCycleStartPosition() {
  const auto* t = Valid(Vst::kVstCyclePosValid);
  return t ? t->cycleStartPos : 0.0;
}

double CVSTTransportInfo::GetCycleEndPosition() {
  const auto* t = Valid(Vst::kVstCyclePosValid);
  return t ? t->cycleEndPos : 0.0;
}

int CVSTTransportInfo::GetSMPTEFrameRate() {
  static constexpr int kCodes[14] = {1, 2, 3, 5, 4, 6, 1, 1, 7, 8, 9, 10, 0, 0};
  const auto* t = Valid(Vst::kVstSmpteValid);
  // The host's code indexes the table, so it must lie in 0 to 13; code 3, for example, gives 5.
  if (!t || t->smpteFrameRate < 0 || t->smpteFrameRate > 13) return 0;
  return kCodes[t->smpteFrameRate];
}

double CVSTTransportInfo::GetSMPTEOffset() {
  const auto* t = Valid(Vst::kVstSmpteValid);
  // The host counts the offset in eightieths of a frame: 40 gives 0.5.
  return t ? t->smpteOffset * 0.0125 : 0.0;
}

}  // namespace OrvelExt::VSTPlugin

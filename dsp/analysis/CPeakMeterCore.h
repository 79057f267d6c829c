// The numbers behind the peak meter filter: per channel a peak follower (attack, hold, release, maximum,
// clip flag) and a slower hold follower driven by the peak envelope, their settings from the meter's seven
// parameter values, and the four published levels per channel.
#pragma once

#include "dsp/analysis/PeakMeterKernels.h"
#include "dsp/analysis/TPeakEnvelopeFollower.h"

#include <vector>

namespace Orvel::Audio::DSP::Filters {

class CPeakMeterCore {
 public:
  enum EParam { kAttack, kHold, kRelease, kMeterHold, kHoldResetSpeed, kClipReset, kMaxPeakReset, kParamCount };
  enum EOutput { kPeak, kPeakHold, kPeakMax, kClipped, kOutputsPerChannel };

  CPeakMeterCore(int channels, double minLevel, double maxLevel, double peakMaxLevel);

  int GetChannelCount() const { return m_channels; }
  double GetMinLevel() const { return m_minLevel; }
  double GetMaxLevel() const { return m_maxLevel; }
  double GetPeakMaxLevel() const { return m_peakMaxLevel; }

  // Applies the seven parameter values (out-of-range values are clamped to the parameter ranges).
  // Ignored, returning false, while the sample rate is not finite and positive.
  bool SetParameters(const double* values, double sampleRate);

  // Meters count samples of every channel; samples[c] advances by strides[c]. Allocates nothing.
  void Process(const float* const* samples, const int* strides, int count);

  // Envelopes and hold counters to 0; clip flags and maxima stay.
  void Reset();

  // Fills the 4 values of one channel: Peak, Peak Hold, Peak Max (dB) and Clipped (0 or 1).
  void ComputeChannelOutputs(int channel, double* values) const;

  int GetTailLength() const;

  const Algorithm::TMemPeakEnvelopeFollower<float>& GetPeakFollower() const { return m_peak; }
  const Algorithm::TPeakEnvelopeFollower<float>& GetHoldFollower() const { return m_hold; }

 private:
  double ToLevel(float value, double maxLevel) const;

  int m_channels;
  // The processor's meter kernel, looked up once rather than through the kernel table every channel and block.
  Algorithm::MeterChannelFn m_meterChannel;
  Algorithm::TMemPeakEnvelopeFollower<float> m_peak;
  Algorithm::TPeakEnvelopeFollower<float> m_hold;
  Algorithm::CMeterSettings m_settings;
  bool m_clipResetState = false;
  bool m_maxResetState = false;
  double m_minLevel;
  double m_maxLevel;
  double m_peakMaxLevel;
  double m_sampleRate = 0;
};

}  // namespace Orvel::Audio::DSP::Filters

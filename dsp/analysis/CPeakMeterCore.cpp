/*
 * Turns samples into peak readings in dB through two followers per channel, m_peak and the slower
 * m_hold. SetParameters converts times and speeds into per-sample factors and sample counts and
 * packs them into m_settings, which Process hands to the metering kernel picked at construction.
 * The followers keep the state between blocks, and ComputeChannelOutputs only reads it.
 * SetParameters has to succeed before the factors reflect any parameter values.
 */
#include "dsp/analysis/CPeakMeterCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "dsp/simd/SimdKernels.h"

namespace Orvel::Audio::DSP::Filters {
namespace {

// Parameter ranges: attack, hold, release, meter hold (ms), hold reset speed (dB/s), two reset switches.
constexpr double kMeterMin[CPeakMeterCore::kParamCount] = {0, 0, 0, 0, 0, 0, 0};
constexpr double kMeterMax[CPeakMeterCore::kParamCount] = {1000, 500, 3000, 3000, 60, 1, 1};

// Truncating conversion that saturates instead of overflowing.
int ToInt(double value) {
  // Written as a negation so that NaN also gives 0; casting it to int would be undefined.
  if (!(value > 0)) return 0;
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// The factor that, applied once per sample, leaves a tenth (−20 dB) after `samples` samples. 400
// ms at 48 kHz is 19200 samples and gives about 0.99988; a length of 0 gives 0 without dividing.
float Coefficient(double samples) {
  return samples != 0 ? static_cast<float>(std::exp(-std::numbers::ln10 / samples)) : 0.0f;
}

}  // namespace

CPeakMeterCore::CPeakMeterCore(int channels, double minLevel, double maxLevel, double peakMaxLevel)
    : m_channels(std::max(channels, 1)),
      m_meterChannel(Algorithm::BestSimdKernels().meterChannel),
      m_peak(m_channels),
      m_hold(m_channels),
      m_minLevel(minLevel),
      m_maxLevel(maxLevel),
      m_peakMaxLevel(peakMaxLevel) {}

bool CPeakMeterCore::SetParameters(const double* values, double sampleRate) {
  // The negated test also refuses a NaN rate; a refused call changes nothing.
  if (values == nullptr || !(sampleRate > 0) || !std::isfinite(sampleRate)) return false;
  m_sampleRate = sampleRate;
  double v[kParamCount];
  for (int i = 0; i < kParamCount; ++i)
    v[i] = std::isnan(values[i]) ? kMeterMin[i] : std::clamp(values[i], kMeterMin[i], kMeterMax[i]);
  const double fs = sampleRate;

  const double release = v[kRelease] * 0.001 * fs;
  const double attack = v[kAttack] * 0.001 * fs;
  // The added 0.5 rounds to the nearest sample, where the other lengths truncate.
  m_peak.SetHoldLength(ToInt(0.5 + 0.001 * fs * v[kHold]));
  m_peak.SetDecayLength(ToInt(release));
  m_peak.SetReleaseCoefficient(Coefficient(release));
  m_peak.SetAttackCoefficient(Coefficient(attack));

  // Released by a fixed number of dB per second: 10^(-m) per sample is m * 20 dB.
  const double m = v[kHoldResetSpeed] / (20.0 * fs);
  m_hold.SetHoldLength(ToInt(0.001 * fs * v[kMeterHold]));
  // Samples per 20 dB of fall: 15 dB/s at 48 kHz makes m = 15 / 960000 and about 64000 samples.
  // Speed 0 gives length 0 and factor 1, which lets nothing fall.
  m_hold.SetDecayLength(m != 0 ? ToInt(1.0 / m) : 0);
  m_hold.SetReleaseCoefficient(m != 0 ? static_cast<float>(std::exp(-std::numbers::ln10 * m)) : 1.0f);
  m_hold.SetAttackCoefficient(0.0f);
  m_settings.Set(m_peak.GetReleaseCoefficient(), m_peak.GetAttackCoefficient(), m_peak.GetHoldLength(),
                 m_hold.GetReleaseCoefficient(), m_hold.GetAttackCoefficient(), m_hold.GetHoldLength());

  // Every crossing of 0.5, either way, is one reset.
  const bool clipReset = v[kClipReset] > 0.5;
  // Comparing with the stored state lets the same values be set again, as happens around each
  // block, without another reset.
  if (clipReset != m_clipResetState) {
    m_clipResetState = clipReset;
    m_peak.ClearClips();
    m_hold.ClearClips();
  }
  const bool maxReset = v[kMaxPeakReset] > 0.5;
  if (maxReset != m_maxResetState) {
    m_maxResetState = maxReset;
    m_peak.ResetMaxima();
  }
  return true;
}

void CPeakMeterCore::Process(const float* const* samples, const int* strides, int count) {
  if (samples == nullptr || strides == nullptr || count <= 0) return;
  // Each channel on its own: a channel meters the same whatever the others carry.
  for (int c = 0; c < m_channels; ++c) {
    const auto peak = m_peak.GetState(c);
    const auto hold = m_hold.GetState(c);
    // The kernel works on a copy of the state, written back below; the last two fields start at 0
    // because they are the largest values of this block alone.
    Algorithm::CMeterChannel channel{peak.envelope, peak.holdCounter, hold.envelope, hold.holdCounter, 0, 0};
    m_meterChannel(m_settings, samples[c], strides[c], count, channel);
    m_peak.SetState(c, {channel.peak, channel.peakCounter});
    m_hold.SetState(c, {channel.hold, channel.holdCounter});
    // The clip flags and the maximum depend only on the largest values of the block.
    m_peak.RaiseMaximum(c, channel.highest);
    // Exactly 1.0 (0 dB) is not a clip, only values above it.
    if (channel.loudest > 1.0f) m_peak.SetClipped(c);
    if (channel.highest > 1.0f) m_hold.SetClipped(c);
  }
}

void CPeakMeterCore::Reset() {
  m_peak.Reset();
  m_hold.Reset();
}

double CPeakMeterCore::ToLevel(float value, double maxLevel) const {
  // Zero, negative and NaN values read the floor, which keeps them from the logarithm. 0.5 reads
  // about −6.02 dB; 2.0 would be +6.02 and is cut to maxLevel.
  const double dB = value > 0 ? std::max(20.0 * std::log10(static_cast<double>(value)), m_minLevel) : m_minLevel;
  return std::max(std::min(dB, maxLevel), m_minLevel);
}

void CPeakMeterCore::ComputeChannelOutputs(int c, double* out) const {
  if (out == nullptr || c < 0 || c >= m_channels) return;
  out[kPeak] = ToLevel(m_peak.GetEnvelope(c), m_maxLevel);
  out[kPeakHold] = ToLevel(m_hold.GetEnvelope(c), m_maxLevel);
  out[kPeakMax] = ToLevel(m_peak.GetMaximum(c), m_peakMaxLevel);
  out[kClipped] = m_peak.IsClipped(c) ? 1.0 : 0.0;
}

int CPeakMeterCore::GetTailLength() const {
  const double range = m_maxLevel - m_minLevel;
  // decay counts samples per 20 dB, so decay · 0.05 is samples per dB: 64000 over 60 dB takes
  // 192000, plus the hold. The sum is a double, so a saturated hold cannot overflow it.
  auto term = [](int decay, double dB, int hold) {
    const double fall = decay != 0 ? std::trunc(decay * 0.05 * std::fabs(dB)) : 0.0;
    return fall + hold;
  };
  const double longest = std::max(term(m_hold.GetDecayLength(), range, m_hold.GetHoldLength()),
                                  term(m_peak.GetDecayLength(), range + 10, m_peak.GetHoldLength()));
  // Capped at ten seconds, since slow speeds would otherwise give very long tails.
  return ToInt(std::min(std::trunc(10 * m_sampleRate), longest));
}

}  // namespace Orvel::Audio::DSP::Filters

#include "dsp/analysis/CPeakMeterCore.h"

// The lane vectors pass only between functions of this file, so how a target without vector registers
// would pass them to others does not matter.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Orvel::Audio::DSP::Filters {
namespace {

// Parameter ranges: attack, hold, release, meter hold (ms), hold reset speed (dB/s), two reset switches.
constexpr double kMin[CPeakMeterCore::kParamCount] = {0, 0, 0, 0, 0, 0, 0};
constexpr double kMax[CPeakMeterCore::kParamCount] = {1000, 500, 3000, 3000, 60, 1, 1};

// Truncating conversion that saturates instead of overflowing.
int ToInt(double value) {
  if (!(value > 0)) return 0;
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

float Coefficient(double samples) {
  return samples != 0 ? static_cast<float>(std::exp(-std::numbers::ln10 / samples)) : 0.0f;
}

}  // namespace

CPeakMeterCore::CPeakMeterCore(int channels, double minLevel, double maxLevel, double peakMaxLevel)
    : m_channels(std::max(channels, 1)),
      m_peak(m_channels),
      m_hold(m_channels),
      m_minLevel(minLevel),
      m_maxLevel(maxLevel),
      m_peakMaxLevel(peakMaxLevel) {}

bool CPeakMeterCore::SetParameters(const double* values, double sampleRate) {
  if (values == nullptr || !(sampleRate > 0) || !std::isfinite(sampleRate)) return false;
  m_sampleRate = sampleRate;
  double v[kParamCount];
  for (int i = 0; i < kParamCount; ++i)
    v[i] = std::isnan(values[i]) ? kMin[i] : std::clamp(values[i], kMin[i], kMax[i]);
  const double fs = sampleRate;

  const double release = v[kRelease] * 0.001 * fs;
  const double attack = v[kAttack] * 0.001 * fs;
  m_peak.SetHoldLength(ToInt(0.5 + 0.001 * fs * v[kHold]));
  m_peak.SetDecayLength(ToInt(release));
  m_peak.SetReleaseCoefficient(Coefficient(release));
  m_peak.SetAttackCoefficient(Coefficient(attack));

  // Released by a fixed number of dB per second: 10^(-m) per sample is m * 20 dB.
  const double m = v[kHoldResetSpeed] / (20.0 * fs);
  m_hold.SetHoldLength(ToInt(0.001 * fs * v[kMeterHold]));
  m_hold.SetDecayLength(m != 0 ? ToInt(1.0 / m) : 0);
  m_hold.SetReleaseCoefficient(m != 0 ? static_cast<float>(std::exp(-std::numbers::ln10 * m)) : 1.0f);
  m_hold.SetAttackCoefficient(0.0f);

  // Every crossing of 0.5, either way, is one reset.
  const bool clipReset = v[kClipReset] > 0.5;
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
  for (int c = 0; c < m_channels; c += kLanes)
    ProcessChannels(c, std::min(kLanes, m_channels - c), samples, strides, count);
}

namespace {

// One lane per channel. The recursion is serial in time, so the lanes are the channels side by side; the
// selects are lane masks, never branches.
using V4 = float __attribute__((vector_size(16)));
using V4i = int __attribute__((vector_size(16)));

[[gnu::always_inline]] inline V4 Abs(V4 v) {
  return reinterpret_cast<V4>(reinterpret_cast<V4i>(v) & 0x7fffffff);
}

constexpr int kChunk = 8;

bool All(V4i mask) {
  return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
}

struct CFollowerLanes {
  V4 release, attack, envelope;
  V4i holdLength, holdCounter;
  // A release step keeps at least release·(1 − 2^-24)^3 of the envelope, so kChunk steps keep at least this.
  V4 chunkFloor;
  // Every lane past its hold: Release is the bare release arithmetic.
  bool releasing = false;

  void StartChunk(V4i unused) { releasing = All((holdCounter >= holdLength) | unused); }

  // The arithmetic of TPeakEnvelopeFollower::Step on four channels at once. Only the subtraction, the
  // product, the sum and one select lie on the path from one sample's envelope to the next.
  [[gnu::always_inline]] V4 Advance(V4 a) {
    const V4 e = envelope;
    const V4 d = e - a;
    const V4 rised = d * attack + a;
    const V4 released = d * release + a;
    const V4i rise = a > e;
    const V4i held = ~rise & (holdCounter < holdLength);
    holdCounter = rise ? V4i{} : holdCounter + (held & 1);
    const V4 next = rise ? rised : (held ? e : released);
    // Zero and subnormals become 0 (NaN too). The envelope is never negative, so no magnitude is needed.
    envelope = next >= std::numeric_limits<float>::min() ? next : V4{};
    return envelope;
  }

  // Lanes where no input of the next kChunk, all at most `largest`, can rise above the envelope, and the
  // envelope cannot reach the subnormals: there a step is Advance without its compare and its flush.
  [[gnu::always_inline]] V4i Quiet(V4 largest) const {
    const V4 lowest = envelope * chunkFloor;
    const V4i normal = lowest >= 2 * std::numeric_limits<float>::min();
    const V4i silent = (envelope == 0) & (largest == 0);
    return (largest <= lowest) & (normal | silent);
  }

  // Advance on a Quiet lane: the same hold count and the same release arithmetic.
  [[gnu::always_inline]] V4 Release(V4 a) {
    if (releasing) {
      envelope = (envelope - a) * release + a;
      return envelope;
    }
    const V4 e = envelope;
    const V4i held = holdCounter < holdLength;
    holdCounter += held & 1;
    envelope = held ? e : (e - a) * release + a;
    return envelope;
  }
};

template <typename TFollower>
CFollowerLanes Lanes(const TFollower& follower, int first, int lanes) {
  CFollowerLanes l{};
  for (int k = 0; k < CPeakMeterCore::kLanes; ++k) {
    l.release[k] = follower.GetReleaseCoefficient();
    l.attack[k] = follower.GetAttackCoefficient();
    l.holdLength[k] = follower.GetHoldLength();
    double power = 1;
    for (int j = 0; j < kChunk; ++j) power *= follower.GetReleaseCoefficient();
    l.chunkFloor[k] = static_cast<float>(power * (1 - 1e-5));
    if (k >= lanes) continue;
    const auto state = follower.GetState(first + k);
    l.envelope[k] = state.envelope;
    l.holdCounter[k] = state.holdCounter;
  }
  return l;
}

template <typename TFollower>
void Store(const CFollowerLanes& l, TFollower& follower, int first, int lanes) {
  for (int k = 0; k < lanes; ++k) follower.SetState(first + k, {l.envelope[k], l.holdCounter[k]});
}

}  // namespace

void CPeakMeterCore::ProcessChannels(int first, int lanes, const float* const* samples, const int* strides, int count) {
  CFollowerLanes peak = Lanes(m_peak, first, lanes);
  CFollowerLanes hold = Lanes(m_hold, first, lanes);
  const float* x[kLanes] = {};
  long stride[kLanes] = {};
  for (int k = 0; k < lanes; ++k) {
    x[k] = samples[first + k];
    stride[k] = strides[first + k];
  }
  V4 loudest{}, highest{};
  V4i unused{};
  for (int k = lanes; k < kLanes; ++k) unused[k] = -1;
  auto run = [&](auto gather) {
    long i = 0;
    // Chunks whose largest input proves that no envelope rises take the short step; the others, and the
    // samples after the last whole chunk, the full one. Both give the same numbers.
    for (; i + kChunk <= count; i += kChunk) {
      V4 a[kChunk], largest{};
      V4i bad{};
      for (int j = 0; j < kChunk; ++j) {
        gather(i + j, a[j]);
        a[j] = Abs(a[j]);
        largest = a[j] > largest ? a[j] : largest;
        bad |= a[j] != a[j];  // NOLINT(misc-redundant-expression): lane-wise NaN test
      }
      loudest = largest > loudest ? largest : loudest;
      if (!All((peak.Quiet(largest) & ~bad) | unused)) {
        for (int j = 0; j < kChunk; ++j) {
          const V4 e = peak.Advance(a[j]);
          highest = e > highest ? e : highest;
          hold.Advance(e);
        }
        continue;
      }
      V4 e[kChunk], top{};
      peak.StartChunk(unused);
      for (int j = 0; j < kChunk; ++j) {
        e[j] = peak.Release(a[j]);
        top = e[j] > top ? e[j] : top;
      }
      highest = top > highest ? top : highest;
      if (!All(hold.Quiet(top) | unused)) {
        for (int j = 0; j < kChunk; ++j) hold.Advance(e[j]);
      } else if (All((hold.holdCounter <= hold.holdLength - kChunk) | unused)) {
        hold.holdCounter += kChunk;
      } else {
        hold.StartChunk(unused);
        for (int j = 0; j < kChunk; ++j) hold.Release(e[j]);
      }
    }
    for (; i < count; ++i) {
      V4 a;
      gather(i, a);
      a = Abs(a);
      loudest = a > loudest ? a : loudest;
      const V4 e = peak.Advance(a);
      highest = e > highest ? e : highest;
      hold.Advance(e);
    }
  };
  // The samples of a step go straight into the lanes, never through memory.
  switch (lanes) {
    case 1:
      run([&](long i, V4& a) { a = V4{x[0][i * stride[0]], 0, 0, 0}; });
      break;
    case 2:
      run([&](long i, V4& a) { a = V4{x[0][i * stride[0]], x[1][i * stride[1]], 0, 0}; });
      break;
    case 3:
      run([&](long i, V4& a) { a = V4{x[0][i * stride[0]], x[1][i * stride[1]], x[2][i * stride[2]], 0}; });
      break;
    default:
      run([&](long i, V4& a) {
        a = V4{x[0][i * stride[0]], x[1][i * stride[1]], x[2][i * stride[2]], x[3][i * stride[3]]};
      });
      break;
  }
  Store(peak, m_peak, first, lanes);
  Store(hold, m_hold, first, lanes);
  // The clip flags and the maximum depend only on the largest values of the block.
  for (int k = 0; k < lanes; ++k) {
    m_peak.RaiseMaximum(first + k, highest[k]);
    if (loudest[k] > 1.0f) m_peak.SetClipped(first + k);
    if (highest[k] > 1.0f) m_hold.SetClipped(first + k);
  }
}

void CPeakMeterCore::Reset() {
  m_peak.Reset();
  m_hold.Reset();
}

double CPeakMeterCore::ToLevel(float value, double maxLevel) const {
  const double dB = value > 0 ? std::max(20.0 * std::log10(static_cast<double>(value)), m_minLevel) : m_minLevel;
  return std::max(std::min(dB, maxLevel), m_minLevel);
}

void CPeakMeterCore::ComputeOutputs(double* values) const {
  if (values == nullptr) return;
  for (int c = 0; c < m_channels; ++c) ComputeChannelOutputs(c, values + kOutputsPerChannel * c);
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
  auto term = [](int decay, double dB, int hold) {
    const double fall = decay != 0 ? std::trunc(decay * 0.05 * std::fabs(dB)) : 0.0;
    return fall + hold;
  };
  const double longest = std::max(term(m_hold.GetDecayLength(), range, m_hold.GetHoldLength()),
                                  term(m_peak.GetDecayLength(), range + 10, m_peak.GetHoldLength()));
  return ToInt(std::min(std::trunc(10 * m_sampleRate), longest));
}

}  // namespace Orvel::Audio::DSP::Filters

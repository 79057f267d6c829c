// Peak envelope followers with attack, hold and release, one state per channel. Step allocates nothing.
#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace Orvel::Audio::DSP::Algorithm {

template <typename T>
class TPeakEnvelopeFollower {
 public:
  explicit TPeakEnvelopeFollower(int channels = 0) { SetChannelCount(channels); }
  virtual ~TPeakEnvelopeFollower() = default;

  void SetChannelCount(int channels) {
    m_channels = channels > 0 ? channels : 0;
    m_holdCounter.assign(static_cast<std::size_t>(m_channels), 0);
    m_envelope.assign(static_cast<std::size_t>(m_channels), T(0));
    m_clip.assign(static_cast<std::size_t>(m_channels), 0);
  }

  // A coefficient of 10^(-1/T) per sample covers nine tenths of the distance to the target in T samples.
  void SetReleaseCoefficient(T c) { m_release = c; }
  void SetAttackCoefficient(T c) { m_attack = c; }
  void SetHoldLength(int samples) { m_holdLength = samples; }
  void SetDecayLength(int samples) { m_decayLength = samples; }

  T GetReleaseCoefficient() const { return m_release; }
  T GetAttackCoefficient() const { return m_attack; }
  int GetHoldLength() const { return m_holdLength; }
  int GetDecayLength() const { return m_decayLength; }
  int GetChannelCount() const { return m_channels; }
  T GetEnvelope(int c) const { return m_envelope[c]; }
  bool IsClipped(int c) const { return m_clip[c] != 0; }

  // The per-channel state a block loop keeps in registers.
  struct CState {
    T envelope;
    int holdCounter;
  };

  // One step of a state on the magnitude a, without the clip flag: the arithmetic of Step, written without
  // branches so that a block loop runs it at the latency of its arithmetic.
  static T Advance(T release, T attack, int holdLength, CState& s, T a) {
    const T e = s.envelope;
    const bool rise = a > e;
    const bool held = !rise && s.holdCounter < holdLength;
    T next = (e - a) * (rise ? attack : release) + a;
    next = held ? e : next;
    s.holdCounter = rise ? 0 : s.holdCounter + (held ? 1 : 0);
    // Zero and subnormals become 0 (NaN too, so a bad sample cannot stick).
    next = std::fabs(next) >= std::numeric_limits<T>::min() ? next : T(0);
    s.envelope = next;
    return next;
  }

  CState GetState(int c) const { return {m_envelope[c], m_holdCounter[c]}; }
  void SetState(int c, const CState& s) {
    m_envelope[c] = s.envelope;
    m_holdCounter[c] = s.holdCounter;
  }
  void SetClipped(int c) { m_clip[c] = 1; }

  // One sample of channel c; returns the new envelope.
  T Step(int c, T x) {
    const T a = std::fabs(x);
    CState s = GetState(c);
    const T e = Advance(m_release, m_attack, m_holdLength, s, a);
    SetState(c, s);
    if (a > T(1)) m_clip[c] = 1;
    return e;
  }

  // Envelopes and hold counters to 0; clip flags stay.
  void Reset() {
    for (int c = 0; c < m_channels; ++c) {
      m_envelope[c] = T(0);
      m_holdCounter[c] = 0;
    }
  }

  void ClearClips() {
    for (char& clip : m_clip) clip = 0;
  }

 private:
  T m_release = 0;
  T m_attack = 0;
  int m_holdLength = 0;
  int m_decayLength = 0;
  std::vector<int> m_holdCounter;
  std::vector<T> m_envelope;
  std::vector<char> m_clip;
  int m_channels = 0;
};

// The same follower remembering the highest envelope of each channel.
template <typename T, typename TBase = TPeakEnvelopeFollower<T>>
class TMemPeakEnvelopeFollower : public TBase {
 public:
  explicit TMemPeakEnvelopeFollower(int channels = 0) : TBase(channels) {
    m_maximum.assign(static_cast<std::size_t>(this->GetChannelCount()), T(0));
  }

  void SetChannelCount(int channels) {
    TBase::SetChannelCount(channels);
    m_maximum.assign(static_cast<std::size_t>(this->GetChannelCount()), T(0));
  }

  T Step(int c, T x) {
    const T e = TBase::Step(c, x);
    if (e > m_maximum[c]) m_maximum[c] = e;
    return e;
  }

  T GetMaximum(int c) const { return m_maximum[c]; }
  void RaiseMaximum(int c, T e) {
    if (e > m_maximum[c]) m_maximum[c] = e;
  }

  void ResetMaxima() {
    for (T& m : m_maximum) m = T(0);
  }

 private:
  std::vector<T> m_maximum;
};

}  // namespace Orvel::Audio::DSP::Algorithm

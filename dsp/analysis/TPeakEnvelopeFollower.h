// Peak envelope followers with attack, hold and release, one state per channel. Step allocates nothing.
#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/containers/TInlineOrHeapArray.h"

namespace Orvel::Audio::DSP::Algorithm {

template <typename T>
class TPeakEnvelopeFollower {
 public:
  explicit TPeakEnvelopeFollower(int channels = 0) { SetChannelCount(channels); }
  virtual ~TPeakEnvelopeFollower() = default;

  void SetChannelCount(int channels) { m_channels.Assign(channels, CChannel{}); }

  // A coefficient of 10^(-1/T) per sample covers nine tenths of the distance to the target in T samples.
  void SetReleaseCoefficient(T c) { m_release = c; }
  void SetAttackCoefficient(T c) { m_attack = c; }
  void SetHoldLength(int samples) { m_holdLength = samples; }
  void SetDecayLength(int samples) { m_decayLength = samples; }

  T GetReleaseCoefficient() const { return m_release; }
  T GetAttackCoefficient() const { return m_attack; }
  int GetHoldLength() const { return m_holdLength; }
  int GetDecayLength() const { return m_decayLength; }
  int GetChannelCount() const { return m_channels.GetCount(); }
  T GetEnvelope(int c) const { return Channels()[c].envelope; }
  bool IsClipped(int c) const { return Channels()[c].clip != 0; }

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

  CState GetState(int c) const { return {Channels()[c].envelope, Channels()[c].holdCounter}; }
  void SetState(int c, const CState& s) {
    CChannel& channel = Channels()[c];
    channel.envelope = s.envelope;
    channel.holdCounter = s.holdCounter;
  }
  void SetClipped(int c) { Channels()[c].clip = 1; }

  // One sample of channel c; returns the new envelope.
  T Step(int c, T x) {
    const T a = std::fabs(x);
    CState s = GetState(c);
    const T e = Advance(m_release, m_attack, m_holdLength, s, a);
    SetState(c, s);
    if (a > T(1)) Channels()[c].clip = 1;
    return e;
  }

  // Envelopes and hold counters to 0; clip flags stay.
  void Reset() {
    CChannel* channels = Channels();
    for (int c = 0; c < GetChannelCount(); ++c) {
      channels[c].envelope = T(0);
      channels[c].holdCounter = 0;
    }
  }

  void ClearClips() {
    CChannel* channels = Channels();
    for (int c = 0; c < GetChannelCount(); ++c) channels[c].clip = 0;
  }

 private:
  T m_release = 0;
  T m_attack = 0;
  int m_holdLength = 0;
  int m_decayLength = 0;
  // A channel's state in one place, up to eight of them inside the follower.
  struct CChannel {
    T envelope = T(0);
    int holdCounter = 0;
    char clip = 0;
  };
  CChannel* Channels() { return m_channels.Data(); }
  const CChannel* Channels() const { return m_channels.Data(); }

  Core::TInlineOrHeapArray<CChannel, 8> m_channels;
};

// The same follower remembering the highest envelope of each channel.
template <typename T, typename TBase = TPeakEnvelopeFollower<T>>
class TMemPeakEnvelopeFollower : public TBase {
 public:
  explicit TMemPeakEnvelopeFollower(int channels = 0) : TBase(channels) { SizeMaxima(); }

  void SetChannelCount(int channels) {
    TBase::SetChannelCount(channels);
    SizeMaxima();
  }

  T Step(int c, T x) {
    const T e = TBase::Step(c, x);
    RaiseMaximum(c, e);
    return e;
  }

  T GetMaximum(int c) const { return m_maxima.Data()[c]; }
  void RaiseMaximum(int c, T e) {
    T* maxima = m_maxima.Data();
    if (e > maxima[c]) maxima[c] = e;
  }

  void ResetMaxima() {
    T* maxima = m_maxima.Data();
    for (int c = 0; c < m_maxima.GetCount(); ++c) maxima[c] = T(0);
  }

 private:
  void SizeMaxima() { m_maxima.Assign(this->GetChannelCount(), T(0)); }

  Core::TInlineOrHeapArray<T, 8> m_maxima;
};

}  // namespace Orvel::Audio::DSP::Algorithm

/*
 * Saves the input history of a block first, then lets mState choose how the filter and the dry
 * signal make up the output. The history lives in one of two places, told apart by mDryInRing: a
 * ring while the filter runs steadily, or the linear delay line in mDry that FormDry shifts.
 * KeepDry and FormDry convert between them on demand. mPosition runs from 0 (silence or dry) to 1
 * (input or filter), the sign of mIncrement gives the direction, and the two End functions chain
 * the fades. Init must come before SetFadeTime, which uses the stored rate and latency.
 */
#include "dsp/bypass/CFilterBypassManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/filter/FilterChannels.h"
#include "dsp/filter/IFilter.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"
#include "dsp/streams/AudioStreamOps.h"
#include "dsp/streams/CEmptyStreams.h"

namespace Orvel::Audio::DSP {

// Read again at the start of a block because the filter's latency may change between blocks; the
// clamped copy is the one used as a buffer length.
void CFilterBypassManager::RefreshLatency() {
  mFilterLatency = mFilter->GetLatency();
  mLatency = std::max(0, mFilterLatency);
}

void CFilterBypassManager::Init(IFilter* filter, int maxBlockSize, double sampleRate) {
  mFilter = filter;
  mSampleRate = sampleRate;
  mState = kSteady;
  mPosition = mActive ? 1.0f : 0.0f;
  mInputs = mOutputs = 0;
  if (!mFilter) return;
  RefreshLatency();
  GetFilterChannelCounts(*mFilter, mInputs, mOutputs);
  const int inputs = mInputs, outputs = mOutputs;
  mWork.SetCount(std::max(inputs, outputs));
  if (maxBlockSize > 0) {
    mWork.SetSize(std::max(inputs, outputs), maxBlockSize);
    mDry.SetSize(inputs, maxBlockSize + mLatency);
  } else {
    mDry.SetSize(inputs, mLatency);
  }
  for (int i = 0; i < mDry.GetCount(); ++i) {
    CDynamicAudioStream& dry = mDry.GetStream(i);
    std::fill(dry.GetSamples(), dry.GetSamples() + dry.GetSampleCount(), 0.0f);
  }
  // The zeroed delay line is now the history, so whatever the ring still holds is ignored until
  // DryToRing fills it again.
  mDryInRing = false;
  mRingBlock = std::max(maxBlockSize, 0);
  // The block length is spare room: with 2 inputs, latency 100 and blocks of 512 this is 1224
  // floats, of which the ring uses 200, so the latency can grow to 612 before DryToRing refuses.
  const long capacity = static_cast<long>(inputs) * (mLatency + mRingBlock);
  if (capacity > mRingCapacity) {
    mRing.assign(static_cast<size_t>(capacity), 0.0f);
    mRingCapacity = capacity;
  }
}

void CFilterBypassManager::ApplyFinal(const CProcessContext& context) {
  if (context.variations) mFilter->ApplyProperties(context.variations->GetNextProperties());
}

// Init leaves mIncrement alone, so a new sample rate or latency takes effect on the fade when this
// is called again.
void CFilterBypassManager::SetFadeTime(double ms) {
  if (mSampleRate > 0.0 && ms > 0.0) {
    const float cap = mLatency > 0 ? 1.0f / static_cast<float>(mLatency) : 0.0f;
    // At 48000 Hz, 10 ms is about 480 samples and a step of 1/480; with a latency of 1024 the
    // smaller cap of 1/1024 wins and the fade takes 1024 samples.
    const float inc = static_cast<float>(1.0 / (0.001f * mSampleRate * ms));
    mIncrement = std::min(inc, cap);
  } else {
    // With no increment a running fade is cut off here, and SetBypass later switches on the spot.
    mIncrement = 0.0f;
    mState = kSteady;
  }
  if (!mActive) mIncrement = -mIncrement;
}

void CFilterBypassManager::SetBypass(bool bypass) {
  const bool active = !bypass;
  if (active == mActive) return;
  mActive = active;
  // The sign follows mActive even when no fade starts, which is also what reverses a fade under
  // way.
  mIncrement = -mIncrement;
  // A running fade simply turns round from where it stands.
  if (mIncrement == 0.0f || mState != kSteady) return;
  if (mActive) {
    mState = kInputFade;
    mPosition = 0.0f;
    mIncrement = std::fabs(mIncrement);
  } else {
    mState = kOutputFade;
    mPosition = 1.0f;
    mIncrement = -std::fabs(mIncrement);
  }
}

void CFilterBypassManager::DryToLine() {
  if (!mDryInRing) return;
  mDryInRing = false;
  // The delay line's history as FormDry would keep it: the last `latency` samples, the oldest at the write
  // position.
  const int length = mRingLatency;
  const int start = mRingPosition;
  // The samples from start to the ring's end are the older run. With length 4 and start 1, a ring
  // of e b c d unrolls to b c d e.
  const int first = length - start;
  if (!mDry.SetCount(mRingChannels)) return;
  for (int i = 0; i < mRingChannels; ++i) {
    CDynamicAudioStream& dry = mDry.GetStream(i);
    if (!dry.SetSize(length)) return;
    const float* ring = mRing.data() + static_cast<long>(i) * length;
    float* d = dry.GetSamples();
    std::memcpy(d, ring + start, sizeof(float) * first);
    std::memcpy(d + first, ring, sizeof(float) * start);
  }
}

bool CFilterBypassManager::DryToRing(int inputs) {
  const int length = mLatency;
  // A refusal here leaves the history in the delay line, and the caller goes on with FormDry.
  if (length < 1 || mRingBlock < 1 || static_cast<long>(inputs) * length > mRingCapacity || !mDry.SetCount(inputs))
    return false;
  for (int i = 0; i < inputs; ++i) {
    // The delay line's samples, behind zeros where it is shorter than the ring.
    const CDynamicAudioStream& dry = mDry.GetStream(i);
    const int old = dry.GetSampleCount();
    const int held = std::min(old, length);
    float* ring = mRing.data() + static_cast<long>(i) * length;
    std::fill(ring, ring + (length - held), 0.0f);
    // The newest samples are at the end of the delay line, so its tail is taken. They end at the
    // ring's last slot, which makes slot 0 the oldest and the first to be overwritten.
    if (held > 0) std::memcpy(ring + (length - held), dry.GetConstSamples() + (old - held), sizeof(float) * held);
  }
  mRingChannels = inputs;
  mRingLatency = length;
  mRingPosition = 0;
  mDryInRing = true;
  return true;
}

bool CFilterBypassManager::KeepDry(const IAudioStreams& input, int n, int inputs) {
  return KeepDry([&input](int i) { return input.Get(i).GetView(); }, input.GetCount(), n, inputs);
}

template <class View>
bool CFilterBypassManager::KeepDry(const View& view, int given, int n, int inputs) {
  if (n > mRingBlock) return false;
  // Channels lie one ring length apart, so a new latency or channel count changes the layout: the
  // history is unrolled with the old values and then laid out again.
  if (mDryInRing && (mRingLatency != mLatency || mRingChannels != inputs)) DryToLine();
  if (!mDryInRing && !DryToRing(inputs)) return false;
  const int length = mRingLatency;
  const int at = mRingPosition;
  // Only the block's last `latency` samples can reach a later dry signal; they land in at most two runs, up to
  // the ring's end, then from its start.
  const int kept = std::min(n, length);
  const int skipped = n - kept;
  // With length 100, position 80 and a block of 40, 20 samples go to slots 80 to 99 and 20 to
  // slots 0 to 19; the next position is 20.
  const int first = std::min(kept, length - at);
  given = std::min(inputs, given);
  float* ring = mRing.data();
  for (int i = 0; i < inputs; ++i, ring += length) {
    // Channels without a given input get zeros, so their old history still ages out of the ring.
    const CAudioStreamView source = i < given ? view(i) : CAudioStreamView{};
    const float* p = source.samples;
    if (!p) {
      std::fill(ring + at, ring + at + first, 0.0f);
      std::fill(ring, ring + (kept - first), 0.0f);
      continue;
    }
    const long stride = source.stride;
    p += skipped * stride;
    if (stride == 1) {
      std::memcpy(ring + at, p, sizeof(float) * first);
      if (kept > first) std::memcpy(ring, p + first, sizeof(float) * (kept - first));
    } else {
      for (int k = 0; k < first; ++k) ring[at + k] = p[k * stride];
      for (int k = first; k < kept; ++k) ring[k - first] = p[k * stride];
    }
  }
  // kept is at most length, so subtracting once is enough to wrap.
  mRingPosition = at + kept >= length ? at + kept - length : at + kept;
  return true;
}

const IAudioStreams& CFilterBypassManager::FormDry(const IAudioStreams& input, int n, int inputs) {
  // The code below works on the linear delay line, so history held in the ring has to come back
  // first, while the ring's own latency still describes it.
  DryToLine();
  const int latency = mLatency;
  if (latency < 1) return input;
  // Without memory for the delay line the undelayed input is the best dry signal left.
  if (!mDry.SetCount(inputs)) return input;
  for (int i = 0; i < inputs; ++i) {
    CDynamicAudioStream& dry = mDry.GetStream(i);
    // Keep the last `latency` samples as the head of this block's delay line; a history shorter
    // than the latency (the latency just grew) is aligned to its end behind zeros.
    const int old = dry.GetSampleCount();
    const int held = std::min(old, latency);
    // Both the old tail and the new head must lie inside the stream during the move, so it is
    // grown first and cut to its final length afterwards.
    if (!dry.SetSize(std::max(old, n + latency))) return input;
    float* d = dry.GetSamples();
    // After a block of 512 at latency 100 the stream holds 612 samples, and 512 to 611 move to the
    // front. The ranges can overlap, hence memmove.
    std::memmove(d + (latency - held), d + (old - held), sizeof(float) * held);
    // This must follow the move: when the history is short it starts at sample 0, and zeroing
    // first would erase it.
    std::fill(d, d + (latency - held), 0.0f);
    dry.SetSize(n + latency);
    const IAudioStream* source = i < input.GetCount() ? &input.Get(i) : nullptr;
    const float* p = source ? source->GetConstSamples() : nullptr;
    const int stride = p ? source->GetStride() : 0;
    float* q = dry.GetSamples() + latency;
    if (!p) {
      std::fill(q, q + n, 0.0f);
    } else if (stride == 1) {
      std::memcpy(q, p, sizeof(float) * n);
    } else {
      for (int k = 0; k < n; ++k) q[k] = p[k * stride];
    }
  }
  // Readers take the first n samples, which are the input from latency samples ago; the rest stays
  // as history for the next block.
  return mDry;
}

bool CFilterBypassManager::SizeWork(int channels, int n) {
  return mWork.SetSize(channels, n);
}

// Fading down, the filter's input has reached silence and the bypass is complete; fading up, the
// filter now gets its full input and its output can be faded in from 0.
void CFilterBypassManager::EndInputFade() {
  if (mIncrement < 0.0f) {
    mState = kSteady;
  } else {
    mState = kOutputFade;
    mPosition = 0.0f;
  }
}

void CFilterBypassManager::EndOutputFade() {
  if (mIncrement < 0.0f) {
    mState = kInputFade;
    mPosition = 1.0f;
  } else {
    mState = kSteady;
  }
}

void CFilterBypassManager::Process(const CProcessContext& context) {
  if (!mFilter) return;
  RefreshLatency();
  const int n = context.samplesCount;
  int inputs = 0, outputs = 0;
  GetChannelCounts(inputs, outputs);
  // An empty block moves no fade: a fade that did not advance must not count as finished.
  if (n < 1 || !context.inputs || !context.outputs) {
    if (mState == kSteady && mActive)
      mFilter->Process(context);
    else
      ApplyFinal(context);
    return;
  }
  // The history is saved before the filter runs, so output written over the input cannot spoil it.
  // If the ring refuses, FormDry still records the block, although steady filtering does not use
  // its result.
  const bool steady = mState == kSteady && mActive && KeepDry(*context.inputs, n, inputs);
  const IAudioStreams& dry = steady ? *context.inputs : FormDry(*context.inputs, n, inputs);
  IAudioStreams& out = *context.outputs;

  switch (mState) {
    case kSteady:
      if (mActive) {
        mFilter->Process(context);
      } else {
        // The filter keeps running on silence into scratch streams, so its state and properties
        // stay current while the dry signal is what is heard.
        if (SizeWork(outputs, n)) {
          CProcessContext c = context;
          c.inputs = nullptr;
          c.outputs = &mWork;
          mFilter->ProcessSilent(c);
        } else {
          ApplyFinal(context);
        }
        CopyAudioStreams(dry, out, n);
      }
      break;
    case kInputFade: {
      if (SizeWork(std::max(inputs, outputs), n)) {
        CEmptyStreams silence(inputs, n);
        const bool running = CrossfadeAudioStreams(silence, *context.inputs, mWork, n, mPosition, mIncrement);
        CProcessContext c = context;
        // The filter works in place on the faded input, which is why the scratch streams cover the
        // larger of the two channel counts.
        c.inputs = &mWork;
        c.outputs = &mWork;
        mFilter->Process(c);
        if (!running) EndInputFade();
      } else {
        ApplyFinal(context);
      }
      CopyAudioStreams(dry, out, n);
      break;
    }
    case kOutputFade: {
      // Without scratch memory the crossfade is not reached, so the fade waits at its position and
      // goes on in a later block.
      if (!SizeWork(outputs, n)) {
        ApplyFinal(context);
        CopyAudioStreams(dry, out, n);  // out of memory: stay on the safe side
        break;
      }
      CProcessContext c = context;
      c.outputs = &mWork;
      mFilter->Process(c);
      if (!CrossfadeAudioStreams(dry, mWork, out, n, mPosition, mIncrement)) EndOutputFade();
      break;
    }
  }
}

bool CFilterBypassManager::ProcessPlain(const CProcessContext& context, const float* const* inputs, int inputsCount,
                                        float* const* outputs, int outputsCount) {
  const int n = context.samplesCount;
  if (!mFilter || mState != kSteady || !mActive || n < 1 || context.variations || !context.inputs || !context.outputs)
    return false;
  RefreshLatency();
  // Where the ring cannot keep the dry signal, Process forms it from the same samples.
  const auto view = [inputs, n](int i) { return CAudioStreamView{inputs[i], n, 1}; };
  // A refusal has to come before the filter runs; otherwise falling back to Process would filter
  // the same block twice. Without latency the ring is not used, so such blocks are refused here
  // too.
  if (!KeepDry(view, inputsCount, n, mInputs)) return false;
  if (!mFilter->ProcessPlain(inputs, inputsCount, outputs, outputsCount, n)) mFilter->Process(context);
  return true;
}

bool CFilterBypassManager::ProcessSilent(const CProcessContext& context) {
  if (!mFilter) return false;
  RefreshLatency();
  const int n = context.samplesCount;
  int inputs = 0, outputs = 0;
  GetChannelCounts(inputs, outputs);
  if (n < 1 || !context.outputs) {
    if (mState == kSteady && mActive) return mFilter->ProcessSilent(context);
    ApplyFinal(context);
    return false;
  }
  CEmptyStreams silence(inputs, n);
  if (mState == kSteady && mActive && KeepDry(silence, n, inputs)) return mFilter->ProcessSilent(context);
  // Silent input does not mean a silent dry signal: at latency 100 and blocks of 64, earlier input
  // still fills the first block and 36 samples of the second.
  const IAudioStreams& dry = FormDry(silence, n, inputs);
  IAudioStreams& out = *context.outputs;

  if (mState == kOutputFade) {
    if (!SizeWork(outputs, n)) {
      ApplyFinal(context);
      CopyAudioStreams(dry, out, n);
      return false;
    }
    CProcessContext c = context;
    c.outputs = &mWork;
    const bool computed = mFilter->ProcessSilent(c);
    if (!CrossfadeAudioStreams(dry, mWork, out, n, mPosition, mIncrement)) EndOutputFade();
    return computed;
  }
  if (mActive) return mFilter->ProcessSilent(context);
  // Bypassed (or fading the filter's input): the filter settles on silence, the output stays dry.
  bool computed = false;
  if (SizeWork(outputs, n)) {
    CProcessContext c = context;
    c.outputs = &mWork;
    computed = mFilter->ProcessSilent(c);
  } else {
    ApplyFinal(context);
  }
  CopyAudioStreams(dry, out, n);
  return computed;
}

}  // namespace Orvel::Audio::DSP

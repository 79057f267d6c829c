#pragma once
#include <memory>
// Sits between the host binding and the filter: processes, or plays the dry input delayed by the
// filter's latency, and switches between the two without clicks in two phases. Towards bypass the
// output fades to dry, then the filter's input fades to silence so its history dies out; back from
// bypass the filter's input fades in while the output is still dry, then the output fades over.
// Not synchronised: every call comes under the engine's block lock.
#include "dsp/buffers/CacheLineAllocator.h"
#include "dsp/filter/CProcessContext.h"
#include "dsp/streams/CDynamicAudioStreams.h"

namespace Orvel::Audio::DSP {

class IFilter;

class CFilterBypassManager {
 public:
  enum EState { kInputFade = 0, kOutputFade = 1, kSteady = 2 };

  CFilterBypassManager() = default;
  CFilterBypassManager(const CFilterBypassManager&) = delete;
  CFilterBypassManager& operator=(const CFilterBypassManager&) = delete;
  virtual ~CFilterBypassManager() = default;

  // The filter is not owned. With a maximum block size, blocks up to it allocate nothing. The filter's channel
  // counts are read here: a filter initialised again with another I/O configuration needs Init again too.
  void Init(IFilter* filter, int maxBlockSize, double sampleRate);
  // Fades last ms milliseconds, but never fewer samples than the filter's latency.
  void SetFadeTime(double ms);
  void SetBypass(bool bypass);

  void Process(const CProcessContext& context);
  // Process for a block without property changes whose streams are these unit-stride buffers of the context's
  // samples each, while the filter runs steadily: the samples are read without asking the streams, and the
  // filter gets them plain where it takes them so. False, having done nothing, for any other block.
  bool ProcessPlain(const CProcessContext& context, const float* const* inputs, int inputsCount, float* const* outputs,
                    int outputsCount);
  // For blocks whose inputs are all silent; returns the filter's ProcessSilent result.
  bool ProcessSilent(const CProcessContext& context);

  EState GetState() const { return mState; }
  float GetFadePosition() const { return mPosition; }
  float GetFadeIncrement() const { return mIncrement; }
  bool IsActive() const { return mActive; }
  int GetLatency() const { return mLatency; }
  // The filter's own latency (not clamped at 0) as every block reads it first.
  int GetFilterLatency() const { return mFilterLatency; }
  // The filter's channel counts as of Init (0 without a filter).
  void GetChannelCounts(int& inputs, int& outputs) const {
    inputs = mInputs;
    outputs = mOutputs;
  }

 private:
  void RefreshLatency();
  // The block's input delayed by the latency (the input itself without latency).
  const IAudioStreams& FormDry(const IAudioStreams& input, int n, int inputs);
  // While the filter runs steadily nobody reads the dry signal: the input history goes to a ring, written in
  // O(min(block, latency)) instead of moving the whole delay line every block. False when the ring cannot hold it.
  bool KeepDry(const IAudioStreams& input, int n, int inputs);
  // The same for the first `given` input channels, channel i's samples as view(i).
  template <class View>
  bool KeepDry(const View& view, int given, int n, int inputs);
  // The ring's history back into the delay line FormDry works on, and the other way.
  void DryToLine();
  bool DryToRing(int inputs);
  bool SizeWork(int channels, int n);
  // Where the filter does not get the block, the block's final properties still become its own.
  void ApplyFinal(const CProcessContext& context);
  void EndInputFade();
  void EndOutputFade();

  CDynamicAudioStreams mWork;
  double mSampleRate = 0.0;
  EState mState = kSteady;
  float mPosition = 0.0f;
  float mIncrement = 0.0f;
  bool mActive = true;
  IFilter* mFilter = nullptr;
  // The filter's channel counts as of Init: asking the filter takes a chain of virtual calls every block.
  int mInputs = 0;
  int mOutputs = 0;
  CDynamicAudioStreams mDry;
  int mLatency = 0;
  int mFilterLatency = 0;
  // The last mRingLatency input samples per channel, the oldest (and the next write) at mRingPosition: all that a
  // later dry signal reads, which keeps what every steady block writes small. Sized at Init.
  CLineAlignedFloats mRing;
  long mRingCapacity = 0;
  int mRingBlock = 0;
  int mRingChannels = 0;
  int mRingLatency = 0;
  int mRingPosition = 0;
  bool mDryInRing = false;
};

}  // namespace Orvel::Audio::DSP

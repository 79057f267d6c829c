#pragma once
// A channel that owns its samples (stride 1); grows on demand and never shrinks unless asked.
#include "dsp/streams/IAudioStream.h"

namespace Orvel::Audio::DSP {

class CDynamicAudioStream final : public IAudioStream {
 public:
  CDynamicAudioStream() = default;
  CDynamicAudioStream(const CDynamicAudioStream& other);
  CDynamicAudioStream& operator=(const CDynamicAudioStream& other);
  ~CDynamicAudioStream() override;

  // The count becomes n. Growth past the capacity allocates max(n, capacity + 1) samples and keeps
  // the first samples; with allowShrink a count below capacity - 1 releases the rest. False (and
  // nothing changed) when the memory could not be had.
  bool SetSize(int n, bool allowShrink = false);
  int GetCapacity() const { return mCapacity; }

  const float* GetConstSamples() const override { return mSamples; }
  float* GetSamples() override { return mSamples; }
  int GetSampleCount() const override { return mCount; }
  int GetStride() const override { return 1; }
  CAudioStreamView GetView() const override { return {mSamples, mCount, 1}; }

 private:
  bool Reallocate(int capacity, int keep);

  float* mSamples = nullptr;
  int mCount = 0;
  int mCapacity = 0;
};

}  // namespace Orvel::Audio::DSP

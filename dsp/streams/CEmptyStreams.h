/*
 * Presents any number of silent channels through one shared stream, whose every sample index lands
 * on the same zero member.
 */
#pragma once
// Silence without sample memory: one zero read with stride 0. Never a valid output.
#include "dsp/streams/IAudioStreams.h"

namespace Orvel::Audio::DSP {

class CEmptyStream final : public IAudioStream {
 public:
  explicit CEmptyStream(int sampleCount = 0) : mCount(sampleCount) {}

  // The pointer leads into this object, so it is valid only while the stream lives.
  const float* GetConstSamples() const override { return &mZero; }
  float* GetSamples() override { return nullptr; }
  int GetSampleCount() const override { return mCount; }
  int GetStride() const override { return 0; }
  CAudioStreamView GetView() const override { return {&mZero, mCount, 0}; }

 private:
  float mZero = 0.0f;
  int mCount;
};

class CEmptyStreams : public IAudioStreams {
 public:
  CEmptyStreams(int channelCount, int sampleCount)
      : mChannels(channelCount > 0 ? channelCount : 0), mStream(sampleCount) {}

  int GetCount() const override { return mChannels; }
  const IAudioStream& Get(int) const override { return mStream; }
  // Even this writable access yields null samples, which the stream operations that write check
  // for and skip.
  IAudioStream& Get(int) override { return mStream; }

 private:
  int mChannels;
  CEmptyStream mStream;
};

}  // namespace Orvel::Audio::DSP

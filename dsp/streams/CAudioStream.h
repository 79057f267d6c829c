#pragma once
// A channel view over caller memory (the host's buffers), or over an array it owns.
#include "dsp/streams/IAudioStream.h"

namespace Orvel::Audio::DSP {

class CAudioStream final : public IAudioStream {
 public:
  CAudioStream() = default;
  // length is the number of float slots spanned from samples + first; owned arrays are freed with delete[].
  CAudioStream(float* samples, int length, int stride = 1, int first = 0, bool owns = false);
  CAudioStream(const CAudioStream&) = delete;
  CAudioStream& operator=(const CAudioStream&) = delete;
  ~CAudioStream() override;

  // Re-points the view (the binding does this for every block); an owned array is freed first.
  void Set(float* samples, int length, int stride = 1, int first = 0, bool owns = false) {
    if (mOwns && samples != mSamples) Release();
    mSamples = samples;
    mStart = samples ? samples + first : nullptr;
    // A stride of 0 repeats one sample; its length is then the count itself.
    mCount = stride != 0 ? length / stride : length;
    mStride = stride;
    mOwns = owns;
  }

  // Worked out when the view is set: a block asks for these many times, through virtual calls.
  const float* GetConstSamples() const override { return mStart; }
  float* GetSamples() override { return mStart; }
  int GetSampleCount() const override { return mCount; }
  int GetStride() const override { return mStride; }
  CAudioStreamView GetView() const override { return {mStart, mCount, mStride}; }

 private:
  void Release();

  float* mSamples = nullptr;
  float* mStart = nullptr;
  int mCount = 0;
  int mStride = 1;
  bool mOwns = false;
};

}  // namespace Orvel::Audio::DSP

#pragma once
// A channel view over caller memory (the host's buffers), or over an array it owns.
#include "dsp/streams/IAudioStream.h"

namespace Orvel::Audio::DSP {

class CAudioStream : public virtual IAudioStream {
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
    mFirst = first;
    mLength = length;
    mStride = stride;
    mOwns = owns;
  }

  const float* GetConstSamples() const override { return mSamples ? mSamples + mFirst : nullptr; }
  float* GetSamples() override { return mSamples ? mSamples + mFirst : nullptr; }
  // A stride of 0 repeats one sample; its length is then the count itself.
  int GetSampleCount() const override { return mStride != 0 ? mLength / mStride : mLength; }
  int GetStride() const override { return mStride; }

 private:
  void Release();

  float* mSamples = nullptr;
  int mFirst = 0;
  int mLength = 0;
  int mStride = 1;
  bool mOwns = false;
};

}  // namespace Orvel::Audio::DSP

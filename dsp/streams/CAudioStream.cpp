#include "dsp/streams/CAudioStream.h"

namespace Orvel::Audio::DSP {

CAudioStream::CAudioStream(float* samples, int length, int stride, int first, bool owns)
    : mSamples(samples), mFirst(first), mLength(length), mStride(stride), mOwns(owns) {}

CAudioStream::~CAudioStream() {
  Release();
}

void CAudioStream::Release() {
  if (mOwns) delete[] mSamples;
  mSamples = nullptr;
  mOwns = false;
}

void CAudioStream::Set(float* samples, int length, int stride, int first, bool owns) {
  if (samples != mSamples) Release();
  mSamples = samples;
  mFirst = first;
  mLength = length;
  mStride = stride;
  mOwns = owns;
}

int CAudioStream::GetSampleCount() const {
  // A stride of 0 repeats one sample; its length is then the count itself.
  return mStride != 0 ? mLength / mStride : mLength;
}

}  // namespace Orvel::Audio::DSP

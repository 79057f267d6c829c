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

}  // namespace Orvel::Audio::DSP

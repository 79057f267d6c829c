/*
 * Construction and release of a channel view, where the ownership flag decides whether the array
 * is freed.
 */
#include "dsp/streams/CAudioStream.h"

namespace Orvel::Audio::DSP {

CAudioStream::CAudioStream(float* samples, int length, int stride, int first, bool owns) {
  Set(samples, length, stride, first, owns);
}

CAudioStream::~CAudioStream() {
  Release();
}

// Clearing the flag with the pointers makes a second call harmless.
void CAudioStream::Release() {
  if (mOwns) delete[] mSamples;
  mSamples = nullptr;
  mStart = nullptr;
  mOwns = false;
}

}  // namespace Orvel::Audio::DSP

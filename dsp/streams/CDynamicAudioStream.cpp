/*
 * Manages an owned sample buffer: assignment and resizing both go through Reallocate, which
 * obtains the new array before dropping the old one, so a failed allocation leaves the stream as
 * it was.
 */
#include "dsp/streams/CDynamicAudioStream.h"

#include <algorithm>
#include <new>

namespace Orvel::Audio::DSP {

CDynamicAudioStream::CDynamicAudioStream(const CDynamicAudioStream& other) {
  *this = other;
}

CDynamicAudioStream::~CDynamicAudioStream() {
  delete[] mSamples;
}

CDynamicAudioStream& CDynamicAudioStream::operator=(const CDynamicAudioStream& other) {
  if (&other == this) return *this;
  const int n = other.mCount;
  bool ok = true;
  if (n > mCapacity) {
    ok = Reallocate(std::max(n, mCapacity + 1), 0);
  } else if (n < mCapacity - 1) {
    // One spare slot is tolerated: at capacity 10 a count of 9 keeps the buffer, while 8
    // reallocates to 8. Nothing is kept, since the copy below overwrites the whole count.
    ok = Reallocate(n, 0);
  }
  if (!ok) return *this;
  mCount = n;
  if (n > 0) std::copy(other.mSamples, other.mSamples + n, mSamples);
  return *this;
}

bool CDynamicAudioStream::Reallocate(int capacity, int keep) {
  float* samples = nullptr;
  if (capacity > 0) {
    samples = new (std::nothrow) float[capacity]();
    if (!samples) return false;
    if (keep > 0) std::copy(mSamples, mSamples + keep, samples);
  }
  delete[] mSamples;
  mSamples = samples;
  mCapacity = capacity;
  return true;
}

bool CDynamicAudioStream::SetSize(int n, bool allowShrink) {
  if (n < 0) n = 0;
  if (n > mCapacity) {
    if (!Reallocate(std::max(n, mCapacity + 1), mCount)) return false;
  } else if (allowShrink && n < mCapacity - 1) {
    if (!Reallocate(n, std::min(mCount, n))) return false;
  }
  // Samples gained within the existing capacity keep their old values; only a new array starts
  // zeroed.
  mCount = n;
  return true;
}

}  // namespace Orvel::Audio::DSP

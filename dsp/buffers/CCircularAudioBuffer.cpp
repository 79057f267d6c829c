/*
 * Storage for a ring whose size is zero or a power of two, so that a position wraps by an AND with
 * mSize - 1. EnsureSize makes and grows the storage, while WriteZeros clears samples at the shared
 * position and moves it on.
 */
#include "dsp/buffers/CCircularAudioBuffer.h"

#include <algorithm>
#include <new>

namespace Orvel::Audio::DSP::Algorithm {

int CCircularAudioBuffer::RoundSize(int n) {
  int size = 2;
  while (size < n && size < kMaxSize) size <<= 1;
  return size;
}

CCircularAudioBuffer::CCircularAudioBuffer(int n) {
  if (n > 0) EnsureSize(n);
}

CCircularAudioBuffer::CCircularAudioBuffer(const CCircularAudioBuffer& other)
    : mSize(other.mSize), mMask(other.mMask), mPosition(other.mPosition) {
  if (other.mSamples) {
    // Unlike the allocation in EnsureSize, this one throws when memory runs out.
    mSamples = new float[mSize];
    std::copy(other.mSamples, other.mSamples + mSize, mSamples);
  }
}

CCircularAudioBuffer::~CCircularAudioBuffer() {
  delete[] mSamples;
}

bool CCircularAudioBuffer::EnsureSize(int n) {
  if (n <= mSize) return false;
  if (n > kMaxSize) return true;
  const int size = RoundSize(n);
  // Zero-filled so that a reader never sees stale heap contents, even before the owner's reset.
  float* samples = new (std::nothrow) float[size]();
  if (!samples) return true;
  // The old samples are dropped, not copied; the position stays valid because the new ring is
  // larger.
  delete[] mSamples;
  mSamples = samples;
  mSize = size;
  mMask = size - 1;
  return false;
}

void CCircularAudioBuffer::WriteZeros(int n) {
  if (!mSamples || n <= 0) return;
  if (n > mSize) {
    std::fill(mSamples, mSamples + mSize, 0.0f);
    mPosition = 0;
    return;
  }
  for (int i = 0; i < n; ++i) {
    mSamples[mPosition] = 0.0f;
    mPosition = (mPosition + 1) & mMask;
  }
}

}  // namespace Orvel::Audio::DSP::Algorithm

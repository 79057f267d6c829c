#pragma once
// A power-of-two ring of float samples; wrapping is an AND with the mask.
// Users read and write at (GetPosition() + offset) & GetMask() and move the position themselves.

namespace Orvel::Audio::DSP::Algorithm {

class CCircularAudioBuffer {
 public:
  // Largest ring this buffer will allocate (samples).
  static constexpr int kMaxSize = 1 << 28;

  // n <= 0 gives a ring without storage; otherwise n is rounded up to a power of two (at least 2).
  explicit CCircularAudioBuffer(int n = 0);
  CCircularAudioBuffer(const CCircularAudioBuffer& other);
  CCircularAudioBuffer& operator=(const CCircularAudioBuffer&) = delete;
  virtual ~CCircularAudioBuffer();

  // Grows the ring to hold at least n samples (never shrinks); the position stays. New storage is
  // zero-filled. Returns true only when the ring could not be given n samples (n above kMaxSize or
  // out of memory); the ring is then left as it was.
  bool EnsureSize(int n);

  // Writes n zeros at the position, advancing it; more than the size clears all and rewinds to 0.
  void WriteZeros(int n);

  float* GetSamples() { return mSamples; }
  const float* GetSamples() const { return mSamples; }
  int GetSize() const { return mSize; }
  int GetMask() const { return mMask; }
  int GetPosition() const { return mPosition; }
  void SetPosition(int position) { mPosition = position & mMask; }

  // The power of two a ring of n samples gets: 1 -> 2, 3 -> 4, 200 -> 256, 256 -> 256.
  static int RoundSize(int n);

 private:
  float* mSamples = nullptr;
  int mSize = 0;
  int mMask = 0;
  int mPosition = 0;
};

}  // namespace Orvel::Audio::DSP::Algorithm

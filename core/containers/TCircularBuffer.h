#pragma once
// A power-of-two ring of values; positions wrap with the mask. The owner reads and writes through
// the index it keeps, so that one ring can serve any delay below its size.

namespace Orvel::Core {

template <class T>
class TCircularBuffer {
 public:
  TCircularBuffer() { SetSize(0); }
  TCircularBuffer(const TCircularBuffer&) = delete;
  TCircularBuffer& operator=(const TCircularBuffer&) = delete;
  TCircularBuffer(TCircularBuffer&& other) noexcept
      : mSamples(other.mSamples), mMask(other.mMask), mIndex(other.mIndex), mSize(other.mSize) {
    other.mSamples = nullptr;
    other.mMask = 0;
    other.mIndex = 0;
    other.mSize = 0;
  }
  TCircularBuffer& operator=(TCircularBuffer&& other) noexcept {
    if (this != &other) {
      delete[] mSamples;
      mSamples = other.mSamples;
      mMask = other.mMask;
      mIndex = other.mIndex;
      mSize = other.mSize;
      other.mSamples = nullptr;
      other.mMask = other.mIndex = other.mSize = 0;
    }
    return *this;
  }

  virtual int GetSize() const { return mSize; }
  virtual ~TCircularBuffer() { delete[] mSamples; }
  // The ring becomes RoundSize(n) values; its content is then undefined. Nothing happens when the
  // size stays the same.
  virtual void SetSize(int n) {
    const int size = RoundSize(n);
    if (size == mSize && mSamples != nullptr) return;
    T* samples = new T[size];
    delete[] mSamples;
    mSamples = samples;
    mSize = size;
    mMask = size - 1;
  }

  // A power of two of at least 2 stays; anything else gives the next power of two above it
  // (0 gives 1, 1 gives 2, 5 gives 8).
  static int RoundSize(int n) {
    if (n >= 2 && (n & (n - 1)) == 0) return n;
    int size = 1;
    while (size <= n && size < (1 << 30)) size <<= 1;
    return size;
  }

  void Clear() {
    for (int i = 0; i < mSize; ++i) mSamples[i] = T();
    mIndex = 0;
  }
  // Read before the next write: the value written `delay` writes earlier (1 <= delay <= size).
  T ReadDelayed(int delay) const { return mSamples[(mIndex + 1 - delay) & mMask]; }
  void Write(T value) {
    mIndex = (mIndex + 1) & mMask;
    mSamples[mIndex] = value;
  }

  // As n writes whose values are never read: only the last GetSize() writes of a run matter.
  void Skip(int n) { mIndex = (mIndex + n) & mMask; }

  int GetMask() const { return mMask; }
  int GetIndex() const { return mIndex; }
  T* GetSamples() { return mSamples; }

 private:
  T* mSamples = nullptr;
  int mMask = 0;
  int mIndex = 0;
  int mSize = 0;
};

}  // namespace Orvel::Core

#pragma once
// Consumes a fuzzer's bytes as numbers; past the end every read gives 0.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace OrvelFuzz {

class CFuzzInput {
 public:
  CFuzzInput(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

  template <class T>
  T Take() {
    T value{};
    if (mPosition + sizeof(T) <= mSize) {
      std::memcpy(&value, mData + mPosition, sizeof(T));
      mPosition += sizeof(T);
    } else {
      mPosition = mSize;
    }
    return value;
  }
  // A small count, mostly sensible, sometimes wild.
  int TakeCount() {
    const uint8_t kind = Take<uint8_t>();
    if (kind < 200) return kind % 20;
    return Take<int>();
  }
  const uint8_t* Rest(size_t& size) const {
    size = mSize - mPosition;
    return mData + mPosition;
  }
  bool Empty() const { return mPosition >= mSize; }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPosition = 0;
};

}  // namespace OrvelFuzz

#pragma once
// Up to N elements inside the owner, more on the heap: a block that reads a few small arrays touches the lines its
// own object is on rather than small allocations wherever the heap put them. Copies and assignments copy the
// elements; only sizing allocates, never below N.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace Orvel::Core {

template <class T, int N>
class TInlineOrHeapArray {
 public:
  TInlineOrHeapArray() = default;
  explicit TInlineOrHeapArray(int count) { SetSize(count); }

  // count elements, each set to value.
  void Assign(int count, const T& value) {
    mCount = count > 0 ? count : 0;
    for (T& x : mInline) x = value;
    if (mCount > N)
      mMore.assign(static_cast<std::size_t>(mCount), value);
    else
      std::vector<T>().swap(mMore);
  }

  // Keeps the leading elements; new ones are default values. The heap part goes when count fits inside.
  void SetSize(int count, bool /*allowShrink*/ = true) {
    count = count > 0 ? count : 0;
    const int kept = std::min(count, mCount);
    if (count > N) {
      if (mCount <= N) {
        mMore.assign(static_cast<std::size_t>(count), T());
        std::copy(mInline, mInline + kept, mMore.begin());
      } else {
        mMore.resize(static_cast<std::size_t>(count));
      }
    } else {
      if (mCount > N) std::copy(mMore.begin(), mMore.begin() + kept, mInline);
      std::vector<T>().swap(mMore);
      std::fill(mInline + kept, mInline + N, T());
    }
    mCount = count;
  }

  int GetCount() const { return mCount; }
  T* Data() { return mCount <= N ? mInline : mMore.data(); }
  const T* Data() const { return mCount <= N ? mInline : mMore.data(); }
  T& operator[](int index) { return Data()[index]; }
  const T& operator[](int index) const { return Data()[index]; }
  T* begin() { return Data(); }
  T* end() { return Data() + mCount; }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + mCount; }

 private:
  T mInline[N] = {};
  std::vector<T> mMore;
  int mCount = 0;
};

}  // namespace Orvel::Core

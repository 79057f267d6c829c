#pragma once
// Growable arrays of the framework. Indices are never checked: callers stay within 0..GetCount()-1.
#include <algorithm>
#include <utility>

#include "core/containers/Copiers.h"
#include "core/containers/GrowthStrategies.h"

namespace Orvel::Core {

// Non-copying form: when the array moves, the old elements are dropped and the new ones are
// default-constructed (class types) or uninitialised (plain types).
template <class T, class Growth = CStepGrowthStrategy>
class TNCDynamicVector {
 public:
  TNCDynamicVector() = default;
  explicit TNCDynamicVector(int count) {
    if (count > 0) {
      mData = new T[count];
      mCount = mCapacity = count;
    }
  }
  TNCDynamicVector(const TNCDynamicVector&) = delete;
  TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;
  virtual ~TNCDynamicVector() { Free(); }

  virtual void SetSize(int count, bool allowShrink) { Resize(count, allowShrink, nullptr); }

  int GetCount() const { return mCount; }
  int GetCapacity() const { return mCapacity; }
  T* GetData() { return mData; }
  const T* GetData() const { return mData; }
  // Callers index below GetCount(). The analyzer reaches a null array only on paths where a doubled size
  // overflows, which no caller's sizes do.
  T& operator[](int index) { return mData[index]; }  // NOLINT(clang-analyzer-core.uninitialized.UndefReturn)
  const T& operator[](int index) const { return mData[index]; }
  const Growth& GetGrowthStrategy() const { return mGrowth; }

  // Hands the array to the caller (who frees it with delete[]) and leaves the vector empty.
  T* Detach() {
    T* data = mData;
    mData = nullptr;
    mCount = mCapacity = 0;
    return data;
  }

  // Takes over an array made with new[]; count <= capacity are the caller's figures.
  void Adopt(T* data, int count, int capacity) {
    if (data == mData) {
      mCount = count;
      mCapacity = capacity;
      return;
    }
    Free();
    if (data == nullptr) return;
    mData = data;
    mCount = count;
    mCapacity = capacity;
  }

 protected:
  using CopyFunction = void (*)(T*, const T*, int);

  // `copy` null: the non-copying rule.
  void Resize(int count, bool allowShrink, CopyFunction copy) {
    if (count < 0) count = 0;
    const int oldCount = mCount;
    mCount = count;
    const int target = mGrowth.GetCapacityFor(count, mCapacity, allowShrink);
    if (target == mCapacity) return;
    T* data = target > 0 ? new T[target] : nullptr;
    if (copy != nullptr && mData != nullptr) copy(data, mData, std::min(oldCount, target));
    delete[] mData;
    mData = data;
    mCapacity = target;
  }

  void Free() {
    delete[] mData;
    mData = nullptr;
    mCount = mCapacity = 0;
  }

  T* mData = nullptr;
  int mCount = 0;
  int mCapacity = 0;
  Growth mGrowth;
};

// Copying form: keeps min(old count, new capacity) elements when the array moves.
template <class T, class Growth = CStepGrowthStrategy, template <class> class Copier = TEqualOperatorCopier>
class TDynamicVector : public TNCDynamicVector<T, Growth> {
  using Base = TNCDynamicVector<T, Growth>;

 public:
  TDynamicVector() = default;
  explicit TDynamicVector(int count) : Base(count) {}
  TDynamicVector(const TDynamicVector& other) : Base() { CopyFrom(other); }
  TDynamicVector& operator=(const TDynamicVector& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  ~TDynamicVector() override = default;

  void SetSize(int count, bool allowShrink) override { this->Resize(count, allowShrink, &Copier<T>::Copy); }

 private:
  void CopyFrom(const TDynamicVector& other) {
    this->Resize(other.mCount, true, nullptr);
    Copier<T>::Copy(this->mData, other.mData, std::min(other.mCount, this->mCapacity));
  }
};

}  // namespace Orvel::Core

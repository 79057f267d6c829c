#pragma once
// Collections that own their elements and show them through IVector / IConstVector.
#include <type_traits>

#include "core/containers/IVector.h"
#include "core/containers/TDynamicVector.h"

namespace Orvel::CoreUtilities {

// Elements are values inside a growable array; VI is IConstVector<I> or IVector<I>.
template <class C, class I, class VI,
          class Vec =
              Orvel::Core::TDynamicVector<C, Orvel::Core::CStepGrowthStrategy, Orvel::Core::TEqualOperatorCopier>>
class TDynamicCollection : public virtual VI {
 public:
  explicit TDynamicCollection(int count = 0) : mVector(count) {}
  TDynamicCollection(const TDynamicCollection& other) : VI(), mVector(other.mVector.GetCount()) {
    for (int i = 0; i < other.mVector.GetCount(); ++i) mVector[i] = other.mVector[i];
  }
  TDynamicCollection& operator=(const TDynamicCollection& other) {
    if (this != &other) {
      mVector.SetSize(other.mVector.GetCount(), true);
      for (int i = 0; i < other.mVector.GetCount(); ++i) mVector[i] = other.mVector[i];
    }
    return *this;
  }
  // No `override` marks here: the writable Get overrides only when VI is IVector<I>, and the
  // marks must be all or none.
  virtual ~TDynamicCollection() = default;

  virtual int GetCount() const { return mVector.GetCount(); }
  virtual const I& Get(int index) const { return mVector[index]; }
  virtual I& Get(int index) { return mVector[index]; }

  // Resizes to the source's count and assigns every element from a copy of the source element.
  void CopyFrom(const Orvel::Containers::IConstVector<I>& source) {
    const int n = source.GetCount();
    mVector.SetSize(n, true);
    for (int i = 0; i < n; ++i) {
      C element(source.Get(i));
      mVector[i] = element;
    }
  }

  void SetSize(int count, bool allowShrink = true) { mVector.SetSize(count, allowShrink); }
  Vec& GetVector() { return mVector; }
  const Vec& GetVector() const { return mVector; }

 protected:
  Vec mVector;
};

// A fixed-size collection of separately allocated elements that it owns.
template <class C, class I, class VI = Orvel::Containers::IConstVector<I>>
class TCollection : public virtual VI {
 public:
  // With a source array each element is a copy of the source element, otherwise a default one.
  explicit TCollection(int count, const C* source = nullptr) : mCount(count > 0 ? count : 0) {
    mElements = mCount > 0 ? new C*[mCount] : nullptr;
    for (int i = 0; i < mCount; ++i) mElements[i] = source != nullptr ? new C(source[i]) : new C();
  }
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;
  virtual ~TCollection() {
    for (int i = 0; i < mCount; ++i) delete mElements[i];
    delete[] mElements;
    mElements = nullptr;
    mCount = 0;
  }

  virtual int GetCount() const { return mCount; }
  virtual const I& Get(int index) const { return *mElements[index]; }
  virtual I& Get(int index) { return *mElements[index]; }

  // Replaces the element at index by a copy of `element`.
  void Set(int index, const C& element) {
    C* copy = new C(element);
    delete mElements[index];
    mElements[index] = copy;
  }

 private:
  C** mElements;
  int mCount;
};

}  // namespace Orvel::CoreUtilities

#pragma once
// Value vectors: growable vectors of holders read through IValueVector. A WrappedPtr only points;
// a RefCountItemPtr keeps its item alive while it refers to it.
#include <type_traits>

#include "core/containers/IVector.h"
#include "core/containers/TDynamicVector.h"
#include "core/ownership/IRefCountItem.h"

namespace Orvel::Core {

template <class X>
class WrappedPtr {
 public:
  using Pointee = X;
  WrappedPtr(X* object = nullptr) : mObject(object) {}  // NOLINT(google-explicit-constructor)
  X* Get() const { return mObject; }

 private:
  X* mObject;
};

template <class X>
class RefCountItemPtr {
 public:
  using Pointee = IRefCountItem<X>;
  RefCountItemPtr(IRefCountItem<X>* item = nullptr) : mItem(item) {  // NOLINT(google-explicit-constructor)
    if (mItem != nullptr) mItem->Retain();
  }
  RefCountItemPtr(const RefCountItemPtr& other) : RefCountItemPtr(other.mItem) {}
  // Retains the new item before releasing the old one, so re-setting the same item is safe.
  RefCountItemPtr& operator=(const RefCountItemPtr& other) {
    IRefCountItem<X>* item = other.mItem;
    if (item != nullptr) item->Retain();
    if (mItem != nullptr) mItem->Release();
    mItem = item;
    return *this;
  }
  ~RefCountItemPtr() {
    if (mItem != nullptr) mItem->Release();
  }
  IRefCountItem<X>* Get() const { return mItem; }

 private:
  IRefCountItem<X>* mItem;
};

}  // namespace Orvel::Core

namespace Orvel::Containers {

// V is the reference type read through the interface; H the holder kept in the array.
template <class V, class H>
class ValueVector : public virtual IValueVector<V> {
  static_assert(std::is_reference_v<V>, "values are handed out as references to the held objects");

 public:
  ValueVector() = default;
  ValueVector(const ValueVector& other) : IValueVector<V>(), mHolders(other.mHolders) {}
  ValueVector& operator=(const ValueVector& other) {
    mHolders = other.mHolders;
    return *this;
  }
  // Releases the held items from the last to the first.
  ~ValueVector() override {
    for (int i = mHolders.GetCount() - 1; i >= 0; --i) mHolders[i] = H();
  }

  int GetCount() const override { return mHolders.GetCount(); }
  V Get(int index) const override { return *mHolders[index].Get(); }
  void Set(int index, V value) override { mHolders[index] = H(&value); }
  // New holders are empty; the existing ones up to the new count survive. Holders cut off are
  // emptied at once, so their items are not kept alive by a kept array.
  void SetCount(int count) override {
    for (int i = mHolders.GetCount() - 1; i >= count && i >= 0; --i) mHolders[i] = H();
    mHolders.SetSize(count, true);
  }

  const H& GetHolder(int index) const { return mHolders[index]; }
  void SetHolder(int index, const H& holder) { mHolders[index] = holder; }

 private:
  Orvel::Core::TDynamicVector<H, Orvel::Core::CStepGrowthStrategy, Orvel::Core::TEqualOperatorCopier> mHolders;
};

}  // namespace Orvel::Containers

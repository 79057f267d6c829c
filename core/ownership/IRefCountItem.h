#pragma once
// Reference-counted holders of one immutable value. An item starts with count 1, owned by its
// creator; the release that brings the count to 0 deletes the item and the value it holds.
#include <atomic>
#include <type_traits>

#include "core/ownership/TOwnership.h"
#include "core/string/CCharString.h"

namespace Orvel::Core {

template <class T>
class IRefCountItem {
 public:
  virtual void Retain() = 0;
  virtual void Release() = 0;
  virtual int GetRefCount() const = 0;
  virtual T Get() const = 0;
  virtual ~IRefCountItem() = default;
};

namespace Detail {
// How an item reads its value out of its holder: an owned object (seen as a reference or as a
// pointer), or a text kept in a CCharString (never null).
template <class T, class Holder>
T ReadHeld(const Holder& holder) {
  if constexpr (std::is_same_v<Holder, CCharString>) {
    return holder.GetText();
  } else if constexpr (std::is_reference_v<T>) {
    return *holder.Get();
  } else {
    return holder.Get();
  }
}
}  // namespace Detail

// Single-thread form: a plain count.
template <class T, class Holder>
class RefCountItem : public virtual IRefCountItem<T> {
 public:
  template <class... Args>
  explicit RefCountItem(Args&&... args) : mHolder(std::forward<Args>(args)...) {}
  RefCountItem(const RefCountItem&) = delete;
  RefCountItem& operator=(const RefCountItem&) = delete;

  void Retain() override { ++mCount; }
  void Release() override {
    if (--mCount == 0) Destroy();
  }
  int GetRefCount() const override { return mCount; }
  T Get() const override { return Detail::ReadHeld<T>(mHolder); }

 protected:
  ~RefCountItem() override = default;

 private:
  // Out of line, so callers that inline Release do not trip the compiler's use-after-free
  // analysis on the paths where the item lives on.
  [[gnu::noinline]] void Destroy() { delete this; }

 private:
  Holder mHolder;
  int mCount = 1;
};

// Thread-safe form: any thread may retain and release; the value never changes after creation.
template <class T, class Holder>
class MTRefCountItem : public virtual IRefCountItem<T> {
 public:
  template <class... Args>
  explicit MTRefCountItem(Args&&... args) : mHolder(std::forward<Args>(args)...) {}
  MTRefCountItem(const MTRefCountItem&) = delete;
  MTRefCountItem& operator=(const MTRefCountItem&) = delete;

  void Retain() override { mCount.fetch_add(1, std::memory_order_seq_cst); }
  void Release() override {
    if (mCount.fetch_sub(1, std::memory_order_seq_cst) == 1) Destroy();
  }
  int GetRefCount() const override { return mCount.load(std::memory_order_seq_cst); }
  T Get() const override { return Detail::ReadHeld<T>(mHolder); }

 protected:
  ~MTRefCountItem() override = default;

 private:
  [[gnu::noinline]] void Destroy() { delete this; }

 private:
  Holder mHolder;
  std::atomic<int> mCount{1};
};

}  // namespace Orvel::Core

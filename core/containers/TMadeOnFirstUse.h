// An object made when first asked for, by whichever thread asks first; every later asker, on any thread, gets that
// same one. For parts most owners never use (an event nobody subscribes to): they cost a null pointer until then.
#pragma once

#include <atomic>

namespace Orvel::Containers {

template <typename T>
class TMadeOnFirstUse {
 public:
  TMadeOnFirstUse() = default;
  TMadeOnFirstUse(const TMadeOnFirstUse&) = delete;
  TMadeOnFirstUse& operator=(const TMadeOnFirstUse&) = delete;
  ~TMadeOnFirstUse() { delete mMade.load(std::memory_order_acquire); }

  T& Get() const {
    T* made = mMade.load(std::memory_order_acquire);
    if (made != nullptr) return *made;
    auto* fresh = new T();
    if (mMade.compare_exchange_strong(made, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) return *fresh;
    delete fresh;  // another thread made it first
    return *made;
  }
  // Null while nobody asked.
  T* IfMade() const { return mMade.load(std::memory_order_acquire); }

 private:
  mutable std::atomic<T*> mMade{nullptr};
};

}  // namespace Orvel::Containers

#pragma once
// Holds one object by value as a first base class, so that it is built before the classes derived
// after it (which may be handed a reference to it) and destroyed after them. Tag tells apart two
// holders of the same type in one class.
#include <utility>

namespace Orvel::Core {

template <class T, int Tag>
class TRefHolder {
 public:
  template <class... Args>
  explicit TRefHolder(Args&&... args) : mHeld(std::forward<Args>(args)...) {}
  TRefHolder(const TRefHolder&) = delete;
  TRefHolder& operator=(const TRefHolder&) = delete;
  virtual ~TRefHolder() = default;

  T& GetHeld() { return mHeld; }
  const T& GetHeld() const { return mHeld; }

 protected:
  T mHeld;
};

}  // namespace Orvel::Core

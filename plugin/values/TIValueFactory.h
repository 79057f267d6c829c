#pragma once
// Value factories: observable values that never hand out what they hold. A reader gets a new copy
// that it owns (CreateValue); a writer hands in a value of which the factory keeps its own copy.
#include "core/events/TIValue.h"
#include "plugin/values/ValueKinds.h"

namespace Orvel::Core {

template <class T>
class TIConstValueFactory : public virtual IValueChangedEventProvider {
 public:
  // A new copy owned by the caller (delete for objects, delete[] for texts); null for a null text.
  virtual TCreatedValue<T> CreateValue() const = 0;
};

template <class T>
class TIValueFactory : public virtual TIConstValueFactory<T> {
 public:
  // The factory keeps its own copy; the argument stays the caller's.
  virtual void SetValue(T value) = 0;
};

}  // namespace Orvel::Core

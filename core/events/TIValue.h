#pragma once
// Observable values: a value that can be read and announces its changes, and its writable form.
#include "core/events/CEventProvider.h"

namespace Orvel::Core {

class IValueChangedEventProvider {
 public:
  // Fired after the value changed; listeners read the new value with GetValue.
  virtual IEventProvider& GetValueChangedEvent() const = 0;
  virtual ~IValueChangedEventProvider() = default;
};

template <class T>
class TIConstValue : public virtual IValueChangedEventProvider {
 public:
  virtual T GetValue() const = 0;
};

template <class T>
class TIValue : public virtual TIConstValue<T> {
 public:
  virtual void SetValue(T value) = 0;
};

}  // namespace Orvel::Core

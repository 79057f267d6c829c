#pragma once
// The subscribing side of an event and the firing side.
#include "core/commands/ICommand.h"

namespace Orvel::Core {

class IEventProvider {
 public:
  // Appends the listener (not owned); a command added twice runs twice.
  virtual void AddListener(ICommand* listener) = 0;
  // Removes the first subscription of *listener. With deleteIt every subscription goes, the
  // command is deleted and the caller's pointer nulled, subscribed or not. A null pointer does
  // nothing.
  virtual void RemoveListener(ICommand*& listener, bool deleteIt) = 0;
  // Removes every subscription of the listener; never deletes it.
  virtual void RemoveAllListener(ICommand* listener) = 0;
  virtual ~IEventProvider() = default;
};

class INotify {
 public:
  virtual void Notify() = 0;
  virtual ~INotify() = default;
};

}  // namespace Orvel::Core

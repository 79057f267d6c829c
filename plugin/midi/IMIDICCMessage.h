#pragma once
// The last control change received: channel (1-16), controller number and value (0-127).
#include "core/events/IEventProvider.h"

namespace Orvel::Audio::Plugin {

class IConstMIDICCMessage {
 public:
  virtual int GetChannel() const = 0;
  virtual int GetNumber() const = 0;
  virtual int GetValue() const = 0;
  // Notified when a field changes (and on every forced copy).
  virtual Core::IEventProvider& GetChangedEvent() = 0;
  // Notified on every set or copy, changed or not.
  virtual Core::IEventProvider& GetReceivedEvent() = 0;
  virtual ~IConstMIDICCMessage() = default;
};

class IMIDICCMessage : public virtual IConstMIDICCMessage {
 public:
  virtual void SetChannel(int channel) = 0;
  virtual void SetNumber(int number) = 0;
  virtual void SetValue(int value) = 0;
  virtual void CopyFrom(const IConstMIDICCMessage& source, bool forceNotify) = 0;
};

}  // namespace Orvel::Audio::Plugin

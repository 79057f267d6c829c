#pragma once
// The MIDI assignments of one plug-in instance: one setting per input parameter ("Bypass" first),
// one per output parameter, and the last control change received.
#include "core/containers/IVector.h"
#include "core/events/IEventProvider.h"
#include "plugin/midi/IMIDICCMessage.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

class IMIDIController {
 public:
  virtual Containers::IVector<IMIDICCSetting>& GetInputSettings() = 0;
  virtual const Containers::IConstVector<IMIDICCSetting>& GetInputSettings() const = 0;
  virtual Containers::IVector<IMIDICCSetting>& GetOutputSettings() = 0;
  virtual const Containers::IConstVector<IMIDICCSetting>& GetOutputSettings() const = 0;
  virtual IMIDICCMessage& GetLastMessage() = 0;
  virtual ~IMIDIController() = default;
  // For the controller's users in the editor; the engine neither fires nor observes it.
  virtual Core::IEventProvider& GetEvent() = 0;
};

}  // namespace Orvel::Audio::Plugin

/*
 * Holds a plug-in's input and output MIDI assignments and its last control change by value, and
 * hands them out by reference through the IMIDIController interface. The references stay good only
 * as long as the controller lives.
 */
#pragma once
#include "core/events/CMTEventProvider.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "plugin/midi/MIDICCSettingsCollections.h"
#include "plugin/midicontroller/IMIDIController.h"

namespace Orvel::Audio::Plugin {

class CMIDIController : public virtual IMIDIController {
 public:
  CMIDIController(int inputsCount, int outputsCount);
  // Not copyable, because callers may hold references to the members of this very object.
  CMIDIController(const CMIDIController&) = delete;
  CMIDIController& operator=(const CMIDIController&) = delete;
  ~CMIDIController() override = default;

  Containers::IVector<IMIDICCSetting>& GetInputSettings() override { return mInputSettings; }
  const Containers::IConstVector<IMIDICCSetting>& GetInputSettings() const override { return mInputSettings; }
  Containers::IVector<IMIDICCSetting>& GetOutputSettings() override { return mOutputSettings; }
  const Containers::IConstVector<IMIDICCSetting>& GetOutputSettings() const override { return mOutputSettings; }
  IMIDICCMessage& GetLastMessage() override { return mLastMessage; }
  // The same object as GetLastMessage returns, but with its concrete type, for callers that need
  // more than the interface.
  CMIDICCMessage& GetLastCCMessage() { return mLastMessage; }
  Core::IEventProvider& GetEvent() override { return mEvent; }

 private:
  CInputMIDICCSettings mInputSettings;
  CMIDICCSettings mOutputSettings;
  // Written on the audio thread; its listeners hear of it when the engine delivers pending events.
  CMIDICCMessage mLastMessage{true};
  System::CMTEventProvider mEvent;
};

}  // namespace Orvel::Audio::Plugin

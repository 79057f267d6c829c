#pragma once
// The MIDI events of one block: a fixed room filled between blocks and read by the filter, never allocating.
#include "core/containers/IVector.h"
#include "core/containers/TFillRoom.h"
#include "plugin/midi/CMIDIEvent.h"

namespace OrvelExt::VSTPlugin {

class CMIDIEventQueue : public Orvel::Containers::IConstVector<Orvel::Audio::MIDI::IConstMIDIEvent> {
 public:
  static constexpr int kCapacity = 2048;

  int GetCount() const override { return mCount; }
  const Orvel::Audio::MIDI::IConstMIDIEvent& Get(int index) const override { return mEvents[index]; }
  // False when the room is full (the event is not kept).
  bool Push(const Orvel::Audio::MIDI::CMIDIEvent& event) {
    if (mCount >= kCapacity) return false;
    mEvents.Fill(mCount++, event);
    return true;
  }
  void Clear() { mCount = 0; }

 private:
  int mCount = 0;
  // Room for the densest block; the pages past the events a host has ever sent in one block stay untouched.
  Orvel::Core::TFillRoom<Orvel::Audio::MIDI::CMIDIEvent> mEvents{kCapacity};
};

}  // namespace OrvelExt::VSTPlugin

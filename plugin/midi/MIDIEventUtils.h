#pragma once
// Reading and writing the status and data bytes of a MIDI event. Accessors answer -1 (or type 4)
// for bytes the event does not hold, and setters then change nothing.
#include "plugin/midi/CMIDIEvent.h"

namespace Orvel::Audio::MIDI {

enum EMIDIMessageType {
  kMIDINoteOff = 0,
  kMIDINoteOn = 1,
  kMIDIControlChange = 2,
  kMIDIProgramChange = 3,
  kMIDIOther = 4,
};

int GetMIDIMessageType(const IConstMIDIEvent& event);
void SetMIDIMessageType(IMIDIEvent& event, int type);
int GetMIDIChannel(const IConstMIDIEvent& event);
void SetMIDIChannel(IMIDIEvent& event, int channel);
int GetMIDIData1(const IConstMIDIEvent& event);
void SetMIDIData1(IMIDIEvent& event, int value);
int GetMIDIData2(const IConstMIDIEvent& event);
void SetMIDIData2(IMIDIEvent& event, int value);

}  // namespace Orvel::Audio::MIDI

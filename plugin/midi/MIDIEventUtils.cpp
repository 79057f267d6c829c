/*
 * Reads and rewrites a MIDI message in place: the high half of byte 0 is the type, the low half
 * the channel, and bytes 1 and 2 carry seven bits each. Every accessor checks the event's length
 * first.
 */
#include "plugin/midi/MIDIEventUtils.h"

namespace Orvel::Audio::MIDI {

namespace {
// Indexed by the enum's values 0 to 3, so the order must follow it.
const unsigned char kStatusOfType[] = {0x80, 0x90, 0xB0, 0xC0};

bool HasBytes(const IConstMIDIEvent& event, int count) {
  return event.GetData() != nullptr && event.GetSize() >= count;
}
}  // namespace

int GetMIDIMessageType(const IConstMIDIEvent& event) {
  if (!HasBytes(event, 1)) return kMIDIOther;
  // Only the status byte counts: a note-on with velocity 0 stays a note-on.
  switch (event.GetData()[0] & 0xF0) {
    case 0x80:
      return kMIDINoteOff;
    case 0x90:
      return kMIDINoteOn;
    case 0xB0:
      return kMIDIControlChange;
    case 0xC0:
      return kMIDIProgramChange;
    default:
      return kMIDIOther;
  }
}

void SetMIDIMessageType(IMIDIEvent& event, int type) {
  if (type < 0 || type > 3 || !HasBytes(event, 1)) return;
  unsigned char& status = event.GetData()[0];
  // The channel survives: type 2 on status 0x93 gives 0xB3.
  status = static_cast<unsigned char>(kStatusOfType[type] | (status & 0x0F));
}

int GetMIDIChannel(const IConstMIDIEvent& event) {
  return HasBytes(event, 1) ? event.GetData()[0] & 0x0F : -1;
}

void SetMIDIChannel(IMIDIEvent& event, int channel) {
  if (!HasBytes(event, 1)) return;
  unsigned char& status = event.GetData()[0];
  // Channels count from 0 and wrap: 17 is stored as 1.
  status = static_cast<unsigned char>((status & 0xF0) | (channel & 0x0F));
}

int GetMIDIData1(const IConstMIDIEvent& event) {
  return HasBytes(event, 2) ? event.GetData()[1] & 0x7F : -1;
}

void SetMIDIData1(IMIDIEvent& event, int value) {
  // Larger values wrap instead of saturating: 200 becomes 72.
  if (HasBytes(event, 2)) event.GetData()[1] = static_cast<unsigned char>(value & 0x7F);
}

int GetMIDIData2(const IConstMIDIEvent& event) {
  return HasBytes(event, 3) ? event.GetData()[2] & 0x7F : -1;
}

void SetMIDIData2(IMIDIEvent& event, int value) {
  if (HasBytes(event, 3)) event.GetData()[2] = static_cast<unsigned char>(value & 0x7F);
}

}  // namespace Orvel::Audio::MIDI

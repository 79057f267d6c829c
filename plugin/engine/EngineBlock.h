#pragma once
// What a host binding hands the engine for one audio block, and how the engine hands back the outputs that
// changed at an output refresh. Both live on the audio thread and allocate nothing.
#include "core/containers/IVector.h"
#include "dsp/streams/IAudioStreams.h"
#include "plugin/midi/CMIDIEvent.h"

namespace Orvel::Audio::DSP {
class ITransportInfo;
}

namespace Orvel::Audio::Plugin {

using MIDIEvents = Containers::IConstVector<MIDI::IConstMIDIEvent>;

// The host's channels of one block, already wrapped as streams (at most the filter's I/O configuration).
struct CEngineBlock {
  DSP::IAudioStreams* inputs = nullptr;
  DSP::IAudioStreams* outputs = nullptr;
  // When set, the streams shown above are the first of these buffers, unit stride and samplesCount samples each:
  // a steady block then reads them without asking the streams.
  const float* const* inputBuffers = nullptr;
  float* const* outputBuffers = nullptr;
  int samplesCount = 0;
  // Events timed in samples from the block's start; null for none.
  const MIDIEvents* midiEvents = nullptr;
  // Null when the host sends no time information.
  DSP::ITransportInfo* transportInfo = nullptr;
};

// Receives an output refresh: every filter output parameter's value, and the control changes to send.
class IOutputChangesReceiver {
 public:
  // automate: the parameter's setting asks for it to reach the host as automation.
  virtual void OnOutputValue(int index, double value, bool automate) = 0;
  // False when no more events fit; the engine then keeps the change for a later refresh.
  virtual bool HasRoomForEvent() const = 0;
  virtual void OnOutputEvent(const MIDI::IConstMIDIEvent& event) = 0;
  // After the last value and event of the refresh.
  virtual void OnOutputChangesEnd() = 0;
  virtual ~IOutputChangesReceiver() = default;
};

}  // namespace Orvel::Audio::Plugin

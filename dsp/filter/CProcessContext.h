#pragma once
// One block as handed to a filter. Inputs and outputs may be the same streams (in-place processing).
#include "dsp/streams/IAudioStreams.h"

namespace Orvel::Audio::MIDI {
class IConstMIDIEvent;
}

namespace Orvel::Audio::DSP {

class IConstFilterPropertiesVariations;
class ITransportInfo;

struct CProcessContext {
  IAudioStreams* inputs = nullptr;
  IAudioStreams* outputs = nullptr;
  int samplesCount = 0;
  // Current and next property sets with their per-sample increments; null when nothing changed.
  const IConstFilterPropertiesVariations* variations = nullptr;
  const Containers::IConstVector<MIDI::IConstMIDIEvent>* midiEvents = nullptr;
  // Null when the host sends no time information.
  ITransportInfo* transportInfo = nullptr;
};

}  // namespace Orvel::Audio::DSP

#pragma once
// The channel and controller number of one MIDI assignment, written at their place in the engine's state:
// the part of a state that learning a controller changes.
#include "core/serialization/ISerializable.h"

namespace Orvel::Audio::Plugin {

class CLearnedAssignment : public virtual Serialization::ISerialize {
 public:
  // index counts the input (or output) assignments from 0.
  CLearnedAssignment(int channel, int number, int index, bool output)
      : mChannel(channel), mNumber(number), mIndex(index), mOutput(output) {}

  bool Serialize(Serialization::IWriteDataStream& writer) const override;

 private:
  int mChannel;
  int mNumber;
  int mIndex;
  bool mOutput;
};

}  // namespace Orvel::Audio::Plugin

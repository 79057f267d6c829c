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
  // The same with whether the assignment is on and whether its side follows the default assignments: the
  // part of a state that choosing "MIDI Learn" changes.
  CLearnedAssignment(int channel, int number, bool enabled, bool followsDefaults, int index, bool output)
      : mChannel(channel),
        mNumber(number),
        mIndex(index),
        mOutput(output),
        mWhole(true),
        mEnabled(enabled),
        mFollowsDefaults(followsDefaults) {}

  bool Serialize(Serialization::IWriteDataStream& writer) const override;

 private:
  int mChannel;
  int mNumber;
  int mIndex;
  bool mOutput;
  bool mWhole = false;
  bool mEnabled = false;
  bool mFollowsDefaults = false;
};

}  // namespace Orvel::Audio::Plugin

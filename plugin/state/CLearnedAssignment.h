#pragma once
// The channel and controller number of one MIDI assignment, written at their place in the engine's state:
// the part of a state that learning a controller changes.
#include "core/serialization/ISerializable.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

class CLearnedAssignment : public virtual Serialization::ISerialize {
 public:
  // index counts the input (or output) assignments from 0; setting outlives this object.
  CLearnedAssignment(const IMIDICCSetting& setting, int index, bool output)
      : mSetting(setting), mIndex(index), mOutput(output) {}

  bool Serialize(Serialization::IWriteDataStream& writer) const override;

 private:
  const IMIDICCSetting& mSetting;
  int mIndex;
  bool mOutput;
};

}  // namespace Orvel::Audio::Plugin

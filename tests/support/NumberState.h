#pragma once
// An engine's preset state of one number, as the editor saves, copies and loads it.
#include "core/serialization/IDataStream.h"
#include "core/serialization/ISerializable.h"

namespace OrvelTest {

class CNumberState : public Orvel::Serialization::ISerializable {
 public:
  explicit CNumberState(int start = 0) : value(start) {}
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    return writer.WriteInt("value", value);
  }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    return reader.ReadInt("value", value);
  }
  int value;
};

}  // namespace OrvelTest

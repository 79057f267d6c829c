/*
 * Adapts a callable to the serialization interfaces, so a test can spell out a nested object's
 * fields in a lambda where they are written or read, without a class for each layout.
 */
#pragma once
// Nested objects written or read in place, flat, as stored data holds them.
#include <functional>
#include <utility>

#include "core/serialization/IDataStream.h"

namespace PluginHostTest {

struct CWrite : Orvel::Serialization::ISerialize {
  explicit CWrite(std::function<void(Orvel::Serialization::IWriteDataStream&)> f) : write(std::move(f)) {}
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    // The callable returns nothing and success is always reported, so a lambda has to check its
    // own reads and writes.
    write(writer);
    return true;
  }
  std::function<void(Orvel::Serialization::IWriteDataStream&)> write;
};
struct CRead : Orvel::Serialization::IDeSerialize {
  explicit CRead(std::function<void(const Orvel::Serialization::IReadDataStream&)> f) : read(std::move(f)) {}
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    read(reader);
    return true;
  }
  std::function<void(const Orvel::Serialization::IReadDataStream&)> read;
};

}  // namespace PluginHostTest

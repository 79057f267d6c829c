#pragma once
// The input strings as "count" and one text per string under "s" and its index.
#include "core/serialization/ISerializable.h"
#include "plugin/collections/EngineObjectCollections.h"

namespace Orvel::Audio::Plugin {

class CInputStringsSerializer : public virtual Serialization::ISerialize {
 public:
  explicit CInputStringsSerializer(CMTInputStrings& strings) : mStrings(strings) {}
  bool Serialize(Serialization::IWriteDataStream& writer) const override;

 private:
  CMTInputStrings& mStrings;
};

class CInputStringsDeSerializer : public virtual Serialization::IDeSerialize {
 public:
  explicit CInputStringsDeSerializer(CMTInputStrings& strings) : mStrings(strings) {}
  // Every current string is visited whatever count was stored; a missing text gives the default on
  // a complete stream and leaves the string alone on a partial one. False only when "count" is
  // missing from a complete stream.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

 private:
  CMTInputStrings& mStrings;
};

}  // namespace Orvel::Audio::Plugin

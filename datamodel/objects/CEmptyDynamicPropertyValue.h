#pragma once
#include "datamodel/objects/IDynamicPropertyValue.h"

namespace Orvel::DataModel::Objects {

// The value every custom property holds until it is given another: no content at all.
class CEmptyDynamicPropertyValue : public virtual IDynamicPropertyValue {
 public:
  static constexpr const char* ClassId = "{161949FE-1A10-44e5-80F6-0B946CA65F5B}";

  // Answers only to its class identifier.
  const void* GetInterface(const char* interfaceId) const override;
  void* GetInterface(const char* interfaceId) override;
  IDynamicPropertyValue* Clone() const override { return new CEmptyDynamicPropertyValue(); }
  // True for any other empty value.
  bool IsEqual(const IDynamicPropertyValue& other) const override;
  const char* GetClassId() const override { return ClassId; }
  bool Serialize(Serialization::IWriteDataStream& writer) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override { return true; }
};

}  // namespace Orvel::DataModel::Objects

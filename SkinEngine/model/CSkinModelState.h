#pragma once
// What a skin model saves of its persistent objects: one list of named values per object kind.
#include <list>

#include "SkinEngine/model/CSkinModel.h"
#include "core/serialization/TSerializableNamedTypedPointer.h"
#include "core/serialization/TSerializableNamedValue.h"
#include "datamodel/objects/IDynamicPropertyValue.h"
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IFunction.h"

namespace Orvel::AppEngine {

// Written as "version" then the lists "params", "curves", "surfaces", "strings", "collectionCounts" and
// "properties". Older states lack the last lists: version 1 has the first four, version 2 adds the counts.
// The state owns every object its entries point to. Entries are kept sorted by name (byte order).
class CSkinModel::CState : public virtual Serialization::ISerializable {
 public:
  using Params = std::list<Serialization::TSerializableNamedValue<double>>;
  using Curves = std::list<Serialization::TSerializableNamedTypedPointer<Math::IFunction>>;
  using Surfaces = std::list<Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction>>;
  using Strings = std::list<Serialization::TSerializableNamedValue<char*>>;
  using Properties =
      std::list<Serialization::TSerializableNamedTypedPointer<DataModel::Objects::IDynamicPropertyValue>>;
  using Counts = std::list<Serialization::TSerializableNamedValue<int>>;

  static constexpr int kVersion = 3;
  // The suffix of a collection's entry name after its id.
  static constexpr const char* kCountSuffix = ".count";

  CState() = default;
  CState(const CState&) = delete;
  CState& operator=(const CState&) = delete;
  ~CState() override { Clear(); }

  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // A partial reader updates the entries in place and never fails for what it lacks; a complete one must hold
  // every list its version has.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

  // Empties the lists and deletes the objects of their entries.
  void Clear();
  // Stable sort of every list by name.
  void SortEntries();
  // Takes other's entries as copies: a full other replaces every list, a partial one replaces the entries of the
  // names it holds and adds the others.
  void MergeFrom(const CState& other, bool partial);

  Params mParams;
  Curves mCurves;
  Surfaces mSurfaces;
  Strings mStrings;
  Properties mProperties;
  // Named by the collection's id followed by kCountSuffix.
  Counts mCollectionCounts;
};

}  // namespace Orvel::AppEngine

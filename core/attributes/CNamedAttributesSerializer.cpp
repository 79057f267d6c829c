/*
 * Saves a set of named attributes as a list of pairs and rebuilds the set from one. Saving sorts
 * the pairs and writes them; loading reads into a pair list first and changes the target only
 * afterwards.
 */
#include "core/attributes/CNamedAttributesSerializer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/serialization/IDataStream.h"
#include "core/serialization/TSerializableNamedValue.h"
#include "core/serialization/TStdContainerSerializer.h"

namespace Orvel::Serialization {

namespace {

using CPair = TSerializableNamedValue<char*>;
using CPairs = std::vector<CPair>;

// The hash table's walk order says nothing about the names, so sorting makes equal sets give the
// same list.
CPairs SortedPairs(const Containers::IConstNamedAttributes& attributes) {
  CPairs pairs;
  const std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.GetNamesIterator());
  const std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.GetValuesIterator());
  if (!names || !values) return pairs;
  for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
    pairs.emplace_back(names->Current(), values->Current());
  std::sort(pairs.begin(), pairs.end(),
            [](const CPair& a, const CPair& b) { return std::strcmp(a.mName.GetText(), b.mName.GetText()) < 0; });
  return pairs;
}

}  // namespace

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& writer) const {
  const CPairs pairs = SortedPairs(mAttributes);
  return writer.WriteObject("namedValues", TStdContainerSerializer<CPairs>(pairs, "item"));
}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& reader) {
  const bool partial = reader.IsPartial();
  // A partial stream starts from the current pairs, in the order saving would number them, so a
  // stored item meets the pair at its index.
  CPairs pairs = partial ? SortedPairs(mAttributes) : CPairs();
  TStdContainerDeSerializer<CPairs> list(pairs, "item");
  const bool read = reader.ReadObject("namedValues", list);
  // Cleared only after pairs took the current texts. The rebuild also drops the old name of a pair
  // whose name was changed by the stream.
  mAttributes.Clear();
  if (!read && !partial) return false;
  for (const CPair& pair : pairs) mAttributes.SetValue(pair.mName.GetText(), pair.mValue.GetText());
  return read || partial;
}

}  // namespace Orvel::Serialization

/*
 * Keeps text values under text names in one hash table. Lookups hand out the table's own texts,
 * and the names and values iterators walk that same table, which is why they stay in step. Copying
 * builds on this: CopyFrom walks both iterators of the source side by side and sends each pair
 * through SetValue, so copied pairs obey the same rules as pairs set by hand.
 */
#include "core/attributes/CNamedAttributes.h"

#include <memory>

#include "core/attributes/TStdConstValueIterator.h"

namespace Orvel::Containers {

namespace {
using CTable = Serialization::TTextHashTable<Core::CCharString>;
}

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other)
    : IConstCount(), IConstNamedAttributes(), INamedAttributes() {
  CopyFrom(other);
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other) {
  CopyFrom(other);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other) {
  // Without this test, assigning a set to itself would clear the source before it is copied.
  if (this != &other) {
    Clear();
    CopyFrom(other);
  }
  return *this;
}

const char* CNamedAttributes::GetValue(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto* entry = mTable.Find(name);
  return entry != nullptr ? entry->value.GetText() : nullptr;
}

IConstValueIterator<const char*>* CNamedAttributes::GetNamesIterator() const {
  return new TStdConstValueIterator<CTable, TStdPairFirstValueAccess>(mTable);
}

IConstValueIterator<const char*>* CNamedAttributes::GetValuesIterator() const {
  return new TStdConstValueIterator<CTable, TStdPairSecondTextAccess>(mTable);
}

void CNamedAttributes::SetValue(const char* name, const char* value) {
  if (name == nullptr) return;
  // A present name keeps its entry and only the text changes, so a name never gets a second entry.
  if (auto* entry = mTable.Find(name)) {
    entry->value.Assign(value != nullptr ? value : "");
    return;
  }
  if (*name == '\0') return;
  mTable.Insert(name, Core::CCharString(value != nullptr ? value : ""));
}

void CNamedAttributes::RemoveValue(const char* name) {
  if (name != nullptr) mTable.Remove(name);
}

void CNamedAttributes::CopyFrom(const IConstNamedAttributes& other) {
  // Copying a set into itself would write to the table while its iterators walk it.
  if (&other == this) return;
  const std::unique_ptr<IConstValueIterator<const char*>> names(other.GetNamesIterator());
  const std::unique_ptr<IConstValueIterator<const char*>> values(other.GetValuesIterator());
  if (!names || !values) return;
  for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
    SetValue(names->Current(), values->Current());
}

}  // namespace Orvel::Containers

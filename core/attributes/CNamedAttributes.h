/*
 * Declares a set of named texts that owns its hash table and offers it through the attribute
 * interfaces. Counting and clearing go straight to the table.
 */
#pragma once

#include "core/attributes/INamedAttributes.h"
#include "core/serialization/TTextHashTable.h"
#include "core/string/CCharString.h"

namespace Orvel::Containers {

class CNamedAttributes : public virtual INamedAttributes {
 public:
  CNamedAttributes() = default;
  CNamedAttributes(const CNamedAttributes& other);
  explicit CNamedAttributes(const IConstNamedAttributes& other);
  // Replaces the whole set, where CopyFrom merges into what is there.
  CNamedAttributes& operator=(const CNamedAttributes& other);
  ~CNamedAttributes() override = default;

  int GetCount() const override { return mTable.GetCount(); }
  const char* GetValue(const char* name) const override;
  IConstValueIterator<const char*>* GetNamesIterator() const override;
  IConstValueIterator<const char*>* GetValuesIterator() const override;

  void SetValue(const char* name, const char* value) override;
  void RemoveValue(const char* name) override;
  void Clear() override { mTable.Clear(); }

  // Sets every pair of other into this set (present names take the new value).
  void CopyFrom(const IConstNamedAttributes& other);

 private:
  // GetValue and both iterators point into this table, so what they return must not be used after
  // the set is gone.
  Serialization::TTextHashTable<Core::CCharString> mTable;
};

}  // namespace Orvel::Containers

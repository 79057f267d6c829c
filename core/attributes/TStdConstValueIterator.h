#pragma once
// Iterator over the entries of a TTextHashTable, yielding what Access takes from each entry.

#include "core/attributes/IConstValueIterator.h"

namespace Orvel::Containers {

struct TStdPairFirstValueAccess {
  template <class Entry>
  static const char* Get(const Entry& entry) {
    return entry.key;
  }
};

struct TStdPairSecondTextAccess {
  template <class Entry>
  static const char* Get(const Entry& entry) {
    return entry.value.GetText();
  }
};

template <class Table, class Access>
class TStdConstValueIterator : public virtual IConstValueIterator<const char*> {
 public:
  explicit TStdConstValueIterator(const Table& table) : mTable(table) {}

  bool IsDone() const override { return mCurrent == nullptr; }
  void Close() override { mCurrent = nullptr; }
  void First() override { mCurrent = mTable.First(); }
  void Next() override {
    if (mCurrent != nullptr) mCurrent = mTable.Next(mCurrent);
  }
  const char* Current() const override { return mCurrent != nullptr ? Access::Get(*mCurrent) : nullptr; }

 private:
  const Table& mTable;  // not owned; must outlive the iterator
  const typename Table::Entry* mCurrent = nullptr;
};

}  // namespace Orvel::Containers

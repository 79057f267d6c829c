/*
 * Keeps objects under text ids in a hash table, each wrapped in an ownership holder that decides
 * whether deleting the entry deletes the object. Add announces an object after it is stored, while
 * Remove and Detach both go through Take, which announces before it unlinks; Clear and the
 * destructor fire no event. Iterators walk the live table, not a snapshot.
 */
#include "SkinEngine/model/CDynamicObjectsDictionary.h"

#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

namespace {

// Walks the table in its order; Convert turns an entry's holder into what the walk yields.
template <class V, class Table, class Convert>
class TTableIterator : public virtual Containers::IConstValueIterator<V> {
 public:
  explicit TTableIterator(const Table& table) : mTable(table) {}
  // Also true before First was called, so a walk has to start with First.
  bool IsDone() const override { return mCurrent == nullptr; }
  void Close() override { mCurrent = nullptr; }
  void First() override { mCurrent = mTable.First(); }
  void Next() override {
    if (mCurrent != nullptr) mCurrent = mTable.Next(mCurrent);
  }
  // Once the walk is done this yields V{}, which is null for the pointer types used here.
  V Current() const override { return mCurrent != nullptr ? Convert::Get(*mCurrent) : V{}; }

 private:
  // Borrowed, so an iterator must not outlive its dictionary.
  const Table& mTable;
  const typename Table::Entry* mCurrent = nullptr;
};

using Table = TTextTable<Core::TOwnership<Runtime::IDynamicObject>*>;

struct ObjectOf {
  static Runtime::IDynamicObject* Get(const Table::Entry& entry) { return entry.value->Get(); }
};
struct IdOf {
  static const char* Get(const Table::Entry& entry) { return entry.key; }
};

constexpr std::size_t kInitialBuckets = 100;

}  // namespace

CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log) : mTable(kInitialBuckets), mLog(log) {}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary() {
  Clear();
}

void CDynamicObjectsDictionary::Clear() {
  mTable.Clear([](Holder& holder) { delete holder; });
}

bool CDynamicObjectsDictionary::Add(const char* id, Runtime::IDynamicObject* object, int owned) {
  // Wrapped before the checks, so that a refused object is treated as the ownership flag says:
  // deleting the holder destroys an owned object and leaves a borrowed one alone.
  auto* holder = new Core::TOwnership<Runtime::IDynamicObject>(object, owned);
  // Ids may be long: each is hashed once and copied once.
  const std::uint64_t hash = id != nullptr ? Table::HashOf(id) : 0;
  if (id != nullptr) mTable.PrepareInsert();
  if (id == nullptr || mTable.Find(id, hash) != nullptr) {
    if (id != nullptr && mLog != nullptr) {
      // The id goes into the text as it is, never as a format.
      Core::CCharString message("'");
      message.Append(id);
      message.Append("' : this object identifier already exists, use another identifier.");
      mLog->AddMessage(Core::kMessageError, message.GetText(), 0);
    }
    delete holder;
    return false;
  }
  Table::Entry* entry = mTable.Insert(Table::CopyKey(id), holder, hash);
  // The event carries the table's own key copy, so its text does not depend on the caller's
  // buffer.
  Entry announced{entry->key, object};
  mAddedEvent.Notify(announced);
  return true;
}

// The returned holder belongs to the caller: Remove deletes it together with an owned object,
// Detach strips its ownership first.
CDynamicObjectsDictionary::Holder CDynamicObjectsDictionary::Take(const char* id, std::uint64_t hash) {
  if (id == nullptr) return nullptr;
  Table::Entry* entry = mTable.Find(id, hash);
  if (entry == nullptr) return nullptr;
  // Listeners still find the object while they run.
  Entry announced{id, entry->value->Get()};
  mRemovedEvent.Notify(announced);
  Holder holder = nullptr;
  // A listener may have removed the entry itself; then there is nothing left to take.
  if (!mTable.Remove(id, hash, &holder)) return nullptr;
  return holder;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::Detach(const char* id, int& owned) {
  Table::Entry* entry = mTable.Find(id);
  if (entry == nullptr) return nullptr;
  // Ownership and hash are read now because the listeners that Take runs may remove the entry.
  owned = entry->value->GetOwnership();
  Holder holder = Take(id, entry->hash);
  if (holder == nullptr) return nullptr;
  Runtime::IDynamicObject* object = holder->Get();
  // With ownership cleared, deleting the holder leaves the object alive for the caller, who learns
  // from owned whether it now has to delete it.
  holder->SetOwnership(0);
  delete holder;
  return object;
}

void CDynamicObjectsDictionary::Remove(const char* id) {
  if (id != nullptr) Remove(id, Table::HashOf(id));
}

void CDynamicObjectsDictionary::Remove(const char* id, std::uint64_t hash) {
  // Deleting the null that Take gives for an absent id does nothing.
  if (mTable.GetCount() != 0) delete Take(id, hash);
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::Find(const char* id) const {
  return id != nullptr ? Find(id, Table::HashOf(id)) : nullptr;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::Find(const char* id, std::uint64_t hash) const {
  if (mTable.GetCount() == 0) return nullptr;
  const Table::Entry* entry = mTable.Find(id, hash);
  return entry != nullptr ? entry->value->Get() : nullptr;
}

Containers::IConstValueIterator<Runtime::IDynamicObject*>* CDynamicObjectsDictionary::GetIterator() {
  return new TTableIterator<Runtime::IDynamicObject*, Table, ObjectOf>(mTable);
}

Containers::IConstValueIterator<const Runtime::IDynamicObject*>* CDynamicObjectsDictionary::GetConstIterator() const {
  return new TTableIterator<const Runtime::IDynamicObject*, Table, ObjectOf>(mTable);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::GetIdIterator() const {
  return new TTableIterator<const char*, Table, IdOf>(mTable);
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log) {
  // The log is borrowed, so the previous one is handed back and not deleted.
  Core::IMessageLog* previous = mLog;
  mLog = log;
  return previous;
}

}  // namespace Orvel::AppEngine

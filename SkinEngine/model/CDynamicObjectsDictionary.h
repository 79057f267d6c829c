#pragma once
#include "SkinEngine/model/ISkinDynamicObjectsDictionary.h"
#include "SkinEngine/model/TTextTable.h"
#include "core/ownership/TOwnership.h"

namespace Orvel::AppEngine {

// Named dynamic objects in a hash table whose walk order is fixed (see TTextTable). Single-threaded.
class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary {
 public:
  // log may be null; it receives the duplicate-id errors.
  explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
  CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
  CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
  ~CDynamicObjectsDictionary() override;

  void Clear() override;
  bool Add(const char* id, Runtime::IDynamicObject* object, int owned) override;
  Runtime::IDynamicObject* Detach(const char* id, int& owned) override;
  void Remove(const char* id) override;
  Runtime::IDynamicObject* Find(const char* id) const override;
  Containers::IConstValueIterator<Runtime::IDynamicObject*>* GetIterator() override;
  Containers::IConstValueIterator<const Runtime::IDynamicObject*>* GetConstIterator() const override;
  Containers::IConstValueIterator<const char*>* GetIdIterator() const override;

  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
  Core::IMessageLog* GetMessageLog() const override { return mLog; }
  Core::TIArgEventProvider<Entry&>& GetAddedEvent() override { return mAddedEvent; }
  Core::TIArgEventProvider<Entry&>& GetRemovedEvent() override { return mRemovedEvent; }

  int GetCount() const { return static_cast<int>(mTable.GetCount()); }
  // The same with the id's hash (HashOf) known: a caller that works on one long id in several dictionaries
  // hashes it once.
  static std::uint64_t HashOf(const char* id) { return TTextTable<Holder>::HashOf(id); }
  Runtime::IDynamicObject* Find(const char* id, std::uint64_t hash) const;
  void Remove(const char* id, std::uint64_t hash);
  int GetBucketCount() const { return static_cast<int>(mTable.GetBucketCount()); }

 private:
  using Holder = Core::TOwnership<Runtime::IDynamicObject>*;
  // Unlinks the entry of id, firing the removed event first; null when absent.
  Holder Take(const char* id, std::uint64_t hash);

  TTextTable<Holder> mTable;
  Core::IMessageLog* mLog;
  Core::TArgEventProvider<Entry&> mAddedEvent;
  Core::TArgEventProvider<Entry&> mRemovedEvent;
};

}  // namespace Orvel::AppEngine

#pragma once
// Named dynamic objects, each owned or borrowed by the dictionary.
#include "SkinEngine/model/IDynamicObject.h"
#include "core/attributes/IConstValueIterator.h"

namespace Orvel::Runtime {

class IDynamicObjectsDictionary {
 public:
  // Deletes every owned object; no removed event.
  virtual void Clear() = 0;
  // Refuses an id in use (false; the offered object is deleted when offered as owned).
  virtual bool Add(const char* id, IDynamicObject* object, int owned) = 0;
  // Gives the object back without deleting it, writing its owned flag; null for an absent or null id.
  virtual IDynamicObject* Detach(const char* id, int& owned) = 0;
  // Deletes the object when owned; nothing for an absent or null id.
  virtual void Remove(const char* id) = 0;
  // The object stored under id, or null (also for a null id).
  virtual IDynamicObject* Find(const char* id) const = 0;
  // New walks in table order; the caller deletes them. The table must not change during a walk.
  virtual Containers::IConstValueIterator<IDynamicObject*>* GetIterator() = 0;
  virtual Containers::IConstValueIterator<const IDynamicObject*>* GetConstIterator() const = 0;
  virtual Containers::IConstValueIterator<const char*>* GetIdIterator() const = 0;
  virtual ~IDynamicObjectsDictionary() = default;
};

}  // namespace Orvel::Runtime

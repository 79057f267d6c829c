#pragma once
// A set of text values indexed by text names (case-sensitive byte texts).

#include "core/attributes/IConstValueIterator.h"
#include "core/containers/IVector.h"

namespace Orvel::Containers {

class IConstNamedAttributes : public virtual IConstCount {
 public:
  // The value text of name ("" for an empty value), null when name is null or absent. Valid
  // until the set changes.
  virtual const char* GetValue(const char* name) const = 0;
  // New iterators, done until First; the caller deletes them. Stepped together, a names
  // iterator and a values iterator yield matching pairs.
  virtual IConstValueIterator<const char*>* GetNamesIterator() const = 0;
  virtual IConstValueIterator<const char*>* GetValuesIterator() const = 0;
};

class INamedAttributes : public virtual IConstNamedAttributes {
 public:
  // A null name does nothing; an empty name is never added; a null value stores "".
  virtual void SetValue(const char* name, const char* value) = 0;
  virtual void RemoveValue(const char* name) = 0;
  virtual void Clear() = 0;
};

}  // namespace Orvel::Containers

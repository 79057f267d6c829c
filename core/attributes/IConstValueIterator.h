#pragma once

namespace Orvel::Containers {

// A walk over values: First, then Next until IsDone. A new iterator is done until First.
template <class V>
class IConstValueIterator {
 public:
  virtual bool IsDone() const = 0;
  virtual void Close() = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual V Current() const = 0;
  virtual ~IConstValueIterator() = default;
};

}  // namespace Orvel::Containers

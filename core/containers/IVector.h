#pragma once
// Read-only and writable vector interfaces through which objects hand sequences to each other.
// No operation checks its index: callers stay within 0..GetCount()-1.

namespace Orvel::Containers {

class IConstCount {
 public:
  virtual int GetCount() const = 0;
  virtual ~IConstCount() = default;
};

class ICount : public virtual IConstCount {
 public:
  virtual void SetCount(int count) = 0;
};

template <class I>
class IConstVector : public virtual IConstCount {
 public:
  virtual const I& Get(int index) const = 0;
};

template <class I>
class IVector : public virtual IConstVector<I> {
 public:
  using IConstVector<I>::Get;
  virtual I& Get(int index) = 0;
};

template <class V>
class IConstValueVector : public virtual IConstCount {
 public:
  virtual V Get(int index) const = 0;
};

template <class V>
class IValueVector : public virtual IConstValueVector<V> {
 public:
  virtual void Set(int index, V value) = 0;
  virtual void SetCount(int count) = 0;
};

}  // namespace Orvel::Containers

#pragma once
// Views that show exactly two vectors as one: index i goes to the first vector while it is below
// the first vector's count (read anew on every call), else to the second at i - that count.
// A mux owns neither vector and must not outlive them.
#include <utility>

#include "core/containers/IVector.h"

namespace Orvel::Containers {

template <class I, class Source = IConstVector<I>>
class TConstVectorMux : public virtual IConstVector<I> {
 public:
  TConstVectorMux(const Source* first, const Source* second) : mFirst(first), mSecond(second) {}

  int GetCount() const override { return mFirst->GetCount() + mSecond->GetCount(); }
  const I& Get(int index) const override {
    const int n = mFirst->GetCount();
    return index < n ? mFirst->Get(index) : mSecond->Get(index - n);
  }
  // The second vector's elements come first afterwards.
  virtual void Swap() { std::swap(mFirst, mSecond); }

 protected:
  const Source* mFirst;
  const Source* mSecond;
};

template <class I>
class TVectorMux : public TConstVectorMux<I, IVector<I>>, public virtual IVector<I> {
  using Base = TConstVectorMux<I, IVector<I>>;

 public:
  TVectorMux(IVector<I>* first, IVector<I>* second)
      : Base(first, second), mWritableFirst(first), mWritableSecond(second) {}

  int GetCount() const override { return Base::GetCount(); }
  const I& Get(int index) const override { return Base::Get(index); }
  I& Get(int index) override {
    const int n = mWritableFirst->GetCount();
    return index < n ? mWritableFirst->Get(index) : mWritableSecond->Get(index - n);
  }
  void Swap() override {
    Base::Swap();
    std::swap(mWritableFirst, mWritableSecond);
  }

 private:
  IVector<I>* mWritableFirst;
  IVector<I>* mWritableSecond;
};

template <class V>
class TConstValueVectorMux : public virtual IConstValueVector<V> {
 public:
  TConstValueVectorMux(const IConstValueVector<V>* first, const IConstValueVector<V>* second)
      : mFirst(first), mSecond(second) {}

  int GetCount() const override { return mFirst->GetCount() + mSecond->GetCount(); }
  V Get(int index) const override {
    const int n = mFirst->GetCount();
    return index < n ? mFirst->Get(index) : mSecond->Get(index - n);
  }

 private:
  const IConstValueVector<V>* mFirst;
  const IConstValueVector<V>* mSecond;
};

}  // namespace Orvel::Containers

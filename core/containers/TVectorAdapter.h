#pragma once
// Views of a window of one vector: element i is the source's element first + i. A count of -1
// follows the whole source (with first 0). An adapter owns nothing and must not outlive its source.
#include "core/containers/IVector.h"

namespace Orvel::Core {

template <class I, class Source = I>
struct TIdentityConverter {
  static const I& Convert(const Source& element) { return element; }
};

template <class V>
struct TValueIdentityConverter {
  static V Convert(V value) { return value; }
};

}  // namespace Orvel::Core

namespace Orvel::Containers {

template <class I, class SourceElement = I, class SourceVector = IConstVector<SourceElement>,
          class Converter = Orvel::Core::TIdentityConverter<I, SourceElement>>
class TConstVectorAdapter : public virtual IConstVector<I> {
 public:
  TConstVectorAdapter() = default;
  TConstVectorAdapter(const TConstVectorAdapter& other)
      : IConstVector<I>(), mFirst(other.mFirst), mCount(other.mCount), mSource(other.mSource) {}
  TConstVectorAdapter& operator=(const TConstVectorAdapter& other) {
    SetWindow(other.mSource, other.mFirst, other.mCount);
    return *this;
  }

  void SetWindow(const SourceVector* source, int first = 0, int count = -1) {
    mSource = source;
    mFirst = first;
    mCount = count;
  }
  const SourceVector* GetSource() const { return mSource; }
  int GetFirst() const { return mFirst; }

  int GetCount() const override {
    if (mCount != -1) return mCount;
    return mSource != nullptr ? mSource->GetCount() : 0;
  }
  const I& Get(int index) const override { return Converter::Convert(mSource->Get(index + mFirst)); }

 private:
  int mFirst = 0;
  int mCount = 0;
  const SourceVector* mSource = nullptr;
};

template <class V, class SourceVector = IConstValueVector<V>, class Converter = Orvel::Core::TValueIdentityConverter<V>>
class TConstValueVectorAdapter : public virtual IConstValueVector<V> {
 public:
  TConstValueVectorAdapter() = default;
  TConstValueVectorAdapter(const TConstValueVectorAdapter& other)
      : IConstValueVector<V>(), mFirst(other.mFirst), mCount(other.mCount), mSource(other.mSource) {}
  TConstValueVectorAdapter& operator=(const TConstValueVectorAdapter& other) {
    SetWindow(other.mSource, other.mFirst, other.mCount);
    return *this;
  }

  void SetWindow(const SourceVector* source, int first = 0, int count = -1) {
    mSource = source;
    mFirst = first;
    mCount = count;
  }
  const SourceVector* GetSource() const { return mSource; }
  int GetFirst() const { return mFirst; }

  int GetCount() const override {
    if (mCount != -1) return mCount;
    return mSource != nullptr ? mSource->GetCount() : 0;
  }
  V Get(int index) const override { return Converter::Convert(mSource->Get(index + mFirst)); }

 private:
  int mFirst = 0;
  int mCount = 0;
  const SourceVector* mSource = nullptr;
};

}  // namespace Orvel::Containers

/*
 * Lets a caller read part of a vector through a vector interface without copying any elements. The
 * window keeps the source pointer, start and count; both adapters inherit it, answer GetCount from
 * it and send each Get to the source at the shifted index, then through a converter. SetWindow
 * must supply a source before the first Get, and no index is checked.
 */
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

// The window an adapter keeps over its source.
template <class SourceVector>
class TVectorWindow {
 public:
  void SetWindow(const SourceVector* source, int first = 0, int count = -1) {
    mSource = source;
    mFirst = first;
    mCount = count;
  }
  const SourceVector* GetSource() const { return mSource; }
  int GetFirst() const { return mFirst; }

 protected:
  int WindowCount() const {
    // A fixed count is returned as given, without asking the source. With -1 the start is not
    // subtracted, hence first must be 0: first 2 over 5 elements would still report 5, and index 3
    // would read source element 5, past the end.
    if (mCount != -1) return mCount;
    return mSource != nullptr ? mSource->GetCount() : 0;
  }

  int mFirst = 0;
  int mCount = 0;
  const SourceVector* mSource = nullptr;
};

template <class I, class SourceElement = I, class SourceVector = IConstVector<SourceElement>,
          class Converter = Orvel::Core::TIdentityConverter<I, SourceElement>>
class TConstVectorAdapter : public virtual IConstVector<I>, public TVectorWindow<SourceVector> {
 public:
  TConstVectorAdapter() = default;
  // Copies only the window, so both adapters read the same source.
  TConstVectorAdapter(const TConstVectorAdapter& other) : IConstVector<I>(), TVectorWindow<SourceVector>(other) {}
  TConstVectorAdapter& operator=(const TConstVectorAdapter& other) {
    TVectorWindow<SourceVector>::operator=(other);
    return *this;
  }

  int GetCount() const override { return this->WindowCount(); }
  const I& Get(int index) const override { return Converter::Convert(this->mSource->Get(index + this->mFirst)); }
};

template <class V, class SourceVector = IConstValueVector<V>, class Converter = Orvel::Core::TValueIdentityConverter<V>>
class TConstValueVectorAdapter : public virtual IConstValueVector<V>, public TVectorWindow<SourceVector> {
 public:
  TConstValueVectorAdapter() = default;
  TConstValueVectorAdapter(const TConstValueVectorAdapter& other)
      : IConstValueVector<V>(), TVectorWindow<SourceVector>(other) {}
  TConstValueVectorAdapter& operator=(const TConstValueVectorAdapter& other) {
    TVectorWindow<SourceVector>::operator=(other);
    return *this;
  }

  int GetCount() const override { return this->WindowCount(); }
  V Get(int index) const override { return Converter::Convert(this->mSource->Get(index + this->mFirst)); }
};

}  // namespace Orvel::Containers

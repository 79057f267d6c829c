#pragma once
// The current values of a filter's parameters, one double per parameter.
#include "core/containers/IVector.h"

namespace Orvel::Audio::DSP {

// A fixed array of doubles. Reads outside the array give 0 and writes there are ignored; only construction and
// SetCount allocate, so the audio thread may Get and Set freely. A few values live inside the object, so that a
// filter's block reads them from its own lines rather than from a small array wherever the heap put it.
class CParamsValues : public virtual Containers::IValueVector<double> {
 public:
  explicit CParamsValues(int count = 0, const double* values = nullptr);
  explicit CParamsValues(const Containers::IConstValueVector<double>& other);
  CParamsValues(const CParamsValues& other);
  CParamsValues& operator=(const CParamsValues&) = delete;
  ~CParamsValues() override;

  int GetCount() const override { return mCount; }
  double Get(int index) const override { return (index >= 0 && index < mCount) ? mValues[index] : 0.0; }
  void Set(int index, double value) override {
    if (index >= 0 && index < mCount) mValues[index] = value;
  }
  // Keeps the leading values; new entries are 0.
  void SetCount(int count) override;

 private:
  static constexpr int kInlineValues = 8;
  bool IsInline() const { return mValues == mInline; }

  int mCount = 0;
  double* mValues = mInline;
  double mInline[kInlineValues] = {};
};

// Two vectors it does not own, seen as one: the first's values, then the second's.
class CConstParamsValuesMux : public virtual Containers::IConstValueVector<double> {
 public:
  CConstParamsValuesMux(const Containers::IConstValueVector<double>* first = nullptr,
                        const Containers::IConstValueVector<double>* second = nullptr)
      : mFirst(first), mSecond(second) {}

  void SetVectors(const Containers::IConstValueVector<double>* first,
                  const Containers::IConstValueVector<double>* second) {
    mFirst = first;
    mSecond = second;
  }

  int GetCount() const override;
  // Out-of-range indexes read 0, like CParamsValues.
  double Get(int index) const override;

 private:
  const Containers::IConstValueVector<double>* mFirst;
  const Containers::IConstValueVector<double>* mSecond;
};

}  // namespace Orvel::Audio::DSP

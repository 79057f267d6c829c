#pragma once
// The functions that fold the values of a parameter multi-link into one number, and the skin keywords naming them.
#include "core/events/CEventProvider.h"
#include "core/events/TIValue.h"
#include "datamodel/links/IConstIterator.h"

namespace Orvel::DataModel::Objects {

using IValueIterator = Containers::IConstIterator<Core::TIConstValue<double>>;
using MuxFunction = double (*)(IValueIterator& values);

// Largest, smallest and mean value (0 for no value) and their negations.
double MuxMax(IValueIterator& values);
double MuxMin(IValueIterator& values);
double MuxMean(IValueIterator& values);
double MuxNegMax(IValueIterator& values);
double MuxNegMin(IValueIterator& values);
double MuxNegMean(IValueIterator& values);
// Order tests: 1 when every value stands in the relation to the next, else 0. They stop at the first pair that
// fails; one value alone passes.
double MuxLess(IValueIterator& values);
double MuxLessOrEqual(IValueIterator& values);
double MuxGreater(IValueIterator& values);
double MuxGreaterOrEqual(IValueIterator& values);
double MuxEqual(IValueIterator& values);

// "max", "min", "mean", "-max", "-min", "-mean", "<", "<=", ">", ">=", "="; the mean for a missing or unknown word.
MuxFunction GetMuxFunction(const char* keyword);

// A plain double seen as a value; it never notifies. Lets a list of computed numbers pass through the iterator.
class CPlainValue : public virtual Core::TIConstValue<double> {
 public:
  explicit CPlainValue(double value = 0) : mValue(value) {}
  CPlainValue(const CPlainValue& other) : Core::IValueChangedEventProvider(other), mValue(other.mValue) {}
  CPlainValue& operator=(const CPlainValue& other) {
    mValue = other.mValue;
    return *this;
  }

  Core::IEventProvider& GetValueChangedEvent() const override;
  double GetValue() const override { return mValue; }
  void Set(double value) { mValue = value; }

 private:
  double mValue;
};

}  // namespace Orvel::DataModel::Objects

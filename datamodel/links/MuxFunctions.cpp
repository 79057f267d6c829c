/*
 * Reduces a list of values, read through an iterator, to a single number, and finds such a
 * reduction by keyword. Most functions pass a comparison to one of two templates, one seeking an
 * extreme and the other testing neighbours. Each walk begins with GoToFirst, so the iterator's
 * position on entry does not matter. An empty list gives 0 for extremes and means, but 1 for
 * relations.
 */
#include "datamodel/links/MuxFunctions.h"

#include <cstring>

namespace Orvel::DataModel::Objects {

namespace {

// The first value is the starting result, so all-negative lists work. A NaN in first place stays,
// since no comparison with it succeeds; a later NaN is passed over.
template <class Better>
double Extreme(IValueIterator& values, Better better) {
  values.GoToFirst();
  if (values.IsEnd()) return 0;
  double result = values.GetCurrent().GetValue();
  for (values.GoToNext(); !values.IsEnd(); values.GoToNext()) {
    const double v = values.GetCurrent().GetValue();
    if (better(v, result)) result = v;
  }
  return result;
}

// Tests neighbouring pairs and stops at the first failure: 1, 2, 2 gives 0 for < but 1 for <=. A
// single value has no pair and gives 1.
template <class Relation>
double Ordered(IValueIterator& values, Relation relation) {
  values.GoToFirst();
  if (values.IsEnd()) return 1;
  double previous = values.GetCurrent().GetValue();
  for (values.GoToNext(); !values.IsEnd(); values.GoToNext()) {
    const double v = values.GetCurrent().GetValue();
    if (!relation(previous, v)) return 0;
    previous = v;
  }
  return 1;
}

struct Entry {
  const char* keyword;
  MuxFunction function;
};

constexpr Entry kTable[] = {
    {"max", &MuxMax},     {"min", &MuxMin},           {"mean", &MuxMean}, {"-max", &MuxNegMax},
    {"-min", &MuxNegMin}, {"-mean", &MuxNegMean},     {"<", &MuxLess},    {"<=", &MuxLessOrEqual},
    {">", &MuxGreater},   {">=", &MuxGreaterOrEqual}, {"=", &MuxEqual},
};

}  // namespace

double MuxMax(IValueIterator& values) {
  return Extreme(values, [](double v, double r) { return v > r; });
}

double MuxMin(IValueIterator& values) {
  return Extreme(values, [](double v, double r) { return v < r; });
}

double MuxMean(IValueIterator& values) {
  double sum = 0;
  long count = 0;
  for (values.GoToFirst(); !values.IsEnd(); values.GoToNext()) {
    sum += values.GetCurrent().GetValue();
    ++count;
  }
  return count == 0 ? 0 : sum / static_cast<double>(count);
}

// Negates the result, not the inputs: 2 and 5 give -5.
double MuxNegMax(IValueIterator& values) {
  return -MuxMax(values);
}

double MuxNegMin(IValueIterator& values) {
  return -MuxMin(values);
}

double MuxNegMean(IValueIterator& values) {
  return -MuxMean(values);
}

double MuxLess(IValueIterator& values) {
  return Ordered(values, [](double a, double b) { return a < b; });
}

double MuxLessOrEqual(IValueIterator& values) {
  return Ordered(values, [](double a, double b) { return a <= b; });
}

double MuxGreater(IValueIterator& values) {
  return Ordered(values, [](double a, double b) { return a > b; });
}

double MuxGreaterOrEqual(IValueIterator& values) {
  return Ordered(values, [](double a, double b) { return a >= b; });
}

double MuxEqual(IValueIterator& values) {
  return Ordered(values, [](double a, double b) { return a == b; });
}

// Matches the whole keyword, case included, so "<" cannot catch "<=". Null or an unknown keyword
// yields the mean, so the result is never null.
MuxFunction GetMuxFunction(const char* keyword) {
  if (keyword != nullptr) {
    for (const Entry& entry : kTable)
      if (std::strcmp(entry.keyword, keyword) == 0) return entry.function;
  }
  return &MuxMean;
}

Core::IEventProvider& CPlainValue::GetValueChangedEvent() const {
  // Shared by every plain value and never notified; nothing subscribes to it.
  static Core::CEventProvider never;
  return never;
}

}  // namespace Orvel::DataModel::Objects

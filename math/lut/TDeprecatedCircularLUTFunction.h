/*
 * Adds one float of state to the inherited table and maps the argument before the table clamps and
 * interpolates it. Single and batch evaluation share that mapping, so they agree. The table's own
 * bounds set the wrap period, so changing them moves the wrap too.
 */
#pragma once
// The older saved form of a circular table: the argument is shifted by offsetValue and wrapped
// once into [min, max] before the lookup. Still read and evaluated; nothing writes new ones.
#include "math/lut/TLUTFunction.h"

namespace Orvel::Math {

template <class Table>
class TDeprecatedCircularLUTFunction : public TLUTFunction<Table> {
 public:
  using T = typename Table::ValueType;
  using Generator = typename Table::Generator;

  static constexpr const char* ClassId = Detail::LUTFunctionClassId<TDeprecatedCircularLUTFunction>();
  static_assert(ClassId != nullptr, "only the registered table types have a function form");

  explicit TDeprecatedCircularLUTFunction(int count = 0, Generator generator = nullptr, T min = T(0), T max = T(0))
      : TLUTFunction<Table>(count, generator, min, max) {}
  TDeprecatedCircularLUTFunction(const TDeprecatedCircularLUTFunction& other) = default;

  float GetOffsetValue() const { return mOffsetValue; }
  void SetOffsetValue(float offset) { mOffsetValue = offset; }

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    const Serialization::TLookupTableSerializer<Table> table(this->mTable);
    const bool tableWritten = writer.WriteObject("table", table);
    const bool offsetWritten = writer.WriteFloat("offsetValue", mOffsetValue);
    return tableWritten && offsetWritten;
  }
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x) const override {
    const T min = this->mTable.GetMin();
    const T max = this->mTable.GetMax();
    T u = static_cast<T>(x) + static_cast<T>(mOffsetValue);
    // With bounds 0 and 1 and offset 0.3, x = 0.9 gives 1.2 and wraps to 0.2, while x = 2 gives
    // 2.3, then 1.3, and is held at 1. A sum equal to max is not wrapped.
    if (u > max) {
      u += min - max;
      if (u > max) u = max;
    }
    // There is no wrap upwards: sums below min are held at min, and the negated test sends NaN
    // there too.
    if (!(u >= min)) u = min;
    return static_cast<double>(this->mTable.GetValue(u));
  }
  // The inherited batch path reads the table directly and would skip the shift and wrap.
  void GetValues(const double* x, double* y, std::size_t count) const override {
    for (std::size_t i = 0; i < count; ++i) y[i] = TDeprecatedCircularLUTFunction::GetValue(x[i]);
  }
  TDeprecatedCircularLUTFunction* Clone() const override { return new TDeprecatedCircularLUTFunction(*this); }
  // No partial-stream fallback: both values must be present.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    Serialization::TLookupTableDeSerializer<Table> table(this->mTable);
    // Fills mTable in place, so a failed read can still leave it changed.
    const bool tableRead = reader.ReadObject("table", table);
    const bool offsetRead = reader.ReadFloat("offsetValue", mOffsetValue);
    return tableRead && offsetRead;
  }

 private:
  float mOffsetValue = 0.0f;
};

}  // namespace Orvel::Math

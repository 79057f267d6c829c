#pragma once
// A lookup table presented as a function of one variable. Float tables take the argument as a float
// and widen their result.
#include "math/functions/IFunction.h"
#include "math/lut/LUTClassIds.h"
#include "math/lut/TLookupTable.h"
#include "math/lut/TLookupTableSerializer.h"

namespace Orvel::Math {

template <class Table>
class TLUTFunction : public virtual IFunction {
 public:
  using TableType = Table;
  using T = typename Table::ValueType;
  using Generator = typename Table::Generator;

  static constexpr const char* ClassId = Detail::LUTFunctionClassId<TLUTFunction>();
  static_assert(ClassId != nullptr, "only the registered table types have a function form");

  explicit TLUTFunction(int count = 0, Generator generator = nullptr, T min = T(0), T max = T(0))
      : mTable(count, generator, min, max) {}
  TLUTFunction(const TLUTFunction& other) = default;
  TLUTFunction& operator=(const TLUTFunction&) = delete;

  // The owner refills the table through this: SetCount, SetMin, SetMax, then SetValue per index.
  Table& GetTable() { return mTable; }
  const Table& GetTable() const { return mTable; }

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    const Serialization::TLookupTableSerializer<Table> table(mTable);
    return writer.WriteObject("table", table);
  }
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x) const override { return static_cast<double>(mTable.GetValue(static_cast<T>(x))); }
  // A subclass that changes GetValue changes this too.
  void GetValues(const double* x, double* y, std::size_t count) const override { mTable.GetValues(x, y, count); }
  TLUTFunction* Clone() const override { return new TLUTFunction(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    Serialization::TLookupTableDeSerializer<Table> table(mTable);
    return reader.ReadObject("table", table);
  }

 protected:
  Table mTable;
};

}  // namespace Orvel::Math

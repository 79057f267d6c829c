#pragma once
// A ring of tabulated values: the argument min lands at ring position offset, positions wrap once
// around the ring, and outside the valid stretch [currentIndex, limit) the value at currentIndex
// stands in. Interpolation itself does not wrap: near the end it uses the trailing guards.
#include "core/containers/IVector.h"
#include "math/lut/TLUTFunction.h"

namespace Orvel::Math {

template <class Table>
class TCircularLUTFunction : public virtual IFunction, public virtual Containers::ICount {
 public:
  using T = typename Table::ValueType;
  using Generator = typename Table::Generator;
  using Interpolator = typename Table::InterpolatorType;

  static constexpr const char* ClassId = Detail::LUTFunctionClassId<TCircularLUTFunction>();
  static_assert(ClassId != nullptr, "only the registered table types have a function form");

  explicit TCircularLUTFunction(int count = 0, Generator generator = nullptr, T min = T(0), T max = T(0))
      : mFunction(count, generator, min, max), mCount(mFunction.GetTable().GetCount()) {}
  TCircularLUTFunction(const TCircularLUTFunction& other) = default;
  TCircularLUTFunction& operator=(const TCircularLUTFunction&) = delete;

  TLUTFunction<Table>& GetFunction() { return mFunction; }
  const TLUTFunction<Table>& GetFunction() const { return mFunction; }
  int GetOffset() const { return mOffset; }
  int GetCurrentIndex() const { return mCurrentIndex; }
  int GetLimit() const { return mLimit; }
  // Positions outside the ring are brought into it.
  void SetRing(int offset, int currentIndex, int limit) {
    mOffset = offset;
    mCurrentIndex = currentIndex;
    mLimit = limit;
    FitRingToTable();
  }

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    bool result = writer.WriteObject("function", mFunction);
    result = writer.WriteInt("offset", mOffset) && result;
    result = writer.WriteInt("currentIndex", mCurrentIndex) && result;
    result = writer.WriteInt("count", mCount) && result;
    result = writer.WriteInt("limit", mLimit) && result;
    return result;
  }
  const char* GetClassId() const override { return ClassId; }

  double GetValue(double x) const override {
    if (mCount <= 0) return 0.0;
    const Table& table = mFunction.GetTable();
    const T* s = table.GetStorage();
    T p = table.GetPosition(static_cast<T>(x)) + static_cast<T>(mOffset);
    // Wrapped as the interpolator sees it: there p + 1 can round up to count + 1 while p is still below count.
    if (p + T(1) >= static_cast<T>(mCount) + T(1)) p -= static_cast<T>(mCount);
    if (p < T(0)) p = T(0);
    if (mLimit != mCurrentIndex) {
      const T first = static_cast<T>(mCurrentIndex);
      const T limit = static_cast<T>(mLimit);
      const bool inside = mCurrentIndex < mLimit ? (p >= first && p < limit) : (p >= first || p < limit);
      if (!inside) return static_cast<double>(s[mCurrentIndex + Interpolator::kFirstValue]);
    }
    return static_cast<double>(Interpolator::Evaluate(s, p));
  }

  TCircularLUTFunction* Clone() const override { return new TCircularLUTFunction(*this); }

  // Every field that was read is taken; the ring positions are then fitted to the table that was
  // read, so stored positions can never reach outside it.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    bool result = reader.ReadObject("function", mFunction);
    result = reader.ReadInt("offset", mOffset) && result;
    result = reader.ReadInt("currentIndex", mCurrentIndex) && result;
    result = reader.ReadInt("count", mCount) && result;
    result = reader.ReadInt("limit", mLimit) && result;
    FitRingToTable();
    return result || reader.IsPartial();
  }

  int GetCount() const override { return mCount; }
  void SetCount(int count) override {
    mFunction.GetTable().SetCount(count);
    FitRingToTable();
  }

 private:
  void FitRingToTable() {
    mCount = mFunction.GetTable().GetCount();
    const int last = mCount > 0 ? mCount - 1 : 0;
    mOffset = std::clamp(mOffset, 0, last);
    mCurrentIndex = std::clamp(mCurrentIndex, 0, last);
    mLimit = std::clamp(mLimit, 0, mCount);
  }

  TLUTFunction<Table> mFunction;
  int mOffset = 0;
  int mCurrentIndex = 0;
  int mCount;
  int mLimit = 0;
};

}  // namespace Orvel::Math

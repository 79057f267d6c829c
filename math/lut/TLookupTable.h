#pragma once
// A function tabulated at n equally spaced positions between min and max. Evaluation clamps the
// argument to the range and interpolates by the rule of the interpolator, without any search: the
// position is one multiplication away, and the guard elements spare every bounds test.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "core/containers/Copiers.h"
#include "core/containers/GrowthStrategies.h"
#include "core/containers/IVector.h"
#include "core/containers/TDynamicVector.h"
#include "math/lut/TInterpolators.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvel::Core {

// Table steps from y(0) to x held within [min, max], kept within [0, last] (a NaN position becomes 0).
template <class T>
T LookupPosition(T x, T min, T max, T scale, T last) {
  if (x > max) {
    x = max;
  } else if (!(x >= min)) {
    x = min;
  }
  const T p = (x - min) * scale;
  if (!(p > T(0))) return T(0);
  return p > last ? last : p;
}

// LookupPosition of n doubles, two at a time without a branch: the same comparisons in the same order, so the same
// doubles.
inline void LookupPositionRow(const double* x, double* positions, std::size_t n, double min, double max, double scale,
                              double last) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128d minimum = _mm_set1_pd(min);
  const __m128d maximum = _mm_set1_pd(max);
  const __m128d factor = _mm_set1_pd(scale);
  const __m128d end = _mm_set1_pd(last);
  for (; i + 2 <= n; i += 2) {
    const __m128d v = _mm_loadu_pd(x + i);
    const __m128d above = _mm_cmpgt_pd(v, maximum);
    const __m128d within = _mm_cmpge_pd(v, minimum);
    const __m128d held = _mm_or_pd(_mm_and_pd(within, v), _mm_andnot_pd(within, minimum));
    const __m128d clamped = _mm_or_pd(_mm_and_pd(above, maximum), _mm_andnot_pd(above, held));
    __m128d p = _mm_mul_pd(_mm_sub_pd(clamped, minimum), factor);
    // maxpd and minpd take their first operand only where it is the greater or the lower: NaN and -0 give 0.
    p = _mm_max_pd(p, _mm_setzero_pd());
    _mm_storeu_pd(positions + i, _mm_min_pd(end, p));
  }
#endif
  for (; i < n; ++i) positions[i] = LookupPosition(x[i], min, max, scale, last);
}

template <class T, class Interpolator>
class TLookupTable : public virtual Containers::ICount {
 public:
  using ValueType = T;
  using InterpolatorType = Interpolator;
  using Generator = T (*)(T);

  static constexpr int kGuardCount = Interpolator::kGuardCount;
  // Whether values are evaluated a row of positions at a time.
  static constexpr bool kPositionRows = std::is_same_v<T, double> && requires(const T* s, T* r) {
    Interpolator::EvaluateRow(s, r, r, 0);
  };

  // With a generator, the values are f(min + i * h) and the guards f(min) and f(max); without one,
  // every element is 0.
  explicit TLookupTable(int count = 0, Generator generator = nullptr, T min = T(0), T max = T(0)) {
    mCount = count < 0 ? 0 : count;
    mStorage.SetSize(mCount + kGuardCount, true);
    std::fill_n(mStorage.GetData(), mCount + kGuardCount, T(0));
    if (generator == nullptr) {
      SetMin(min);
      SetMax(max);
      return;
    }
    mMin = min;
    mMax = max;
    if (BoundsDiffer()) mScale = static_cast<T>(mCount - 1) / (max - min);
    const T step = (max - min) * (T(1) / static_cast<T>(mCount - 1));
    T* values = mStorage.GetData() + Interpolator::kFirstValue;
    // The first position is min itself, so a single value never sees min + 0 * infinity.
    for (int i = 0; i < mCount; ++i) values[i] = generator(i == 0 ? min : min + static_cast<T>(i) * step);
    FillGuardsFromGenerator(generator);
  }

  TLookupTable(const TLookupTable& other) = default;
  TLookupTable& operator=(const TLookupTable& other) = default;
  ~TLookupTable() override = default;

  int GetCount() const override { return mCount; }

  // Keeps the leading values; added values start at 0 until written.
  void SetCount(int count) override {
    if (count < 0) count = 0;
    const int previous = mCount;
    mCount = count;
    mStorage.SetSize(count + kGuardCount, true);
    if (count > previous) {
      T* values = mStorage.GetData() + Interpolator::kFirstValue;
      std::fill(values + previous, values + count, T(0));
    }
    Interpolator::FillGuards(mStorage.GetData(), mCount);
    UpdateScale();
  }

  void SetMin(T min) {
    mMin = min;
    UpdateScale();
  }
  void SetMax(T max) {
    mMax = max;
    UpdateScale();
  }
  T GetMin() const { return mMin; }
  T GetMax() const { return mMax; }
  T GetScale() const { return mScale; }

  // Writes y(index) and the guards that repeat it.
  void SetValue(int index, T value) {
    T* s = mStorage.GetData();
    s[index + Interpolator::kFirstValue] = value;
    if (index == 0 || index == mCount - 1) Interpolator::FillGuards(s, mCount);
  }
  // Copies count values into y(0)..y(count - 1) and rebuilds the guards.
  void SetValues(const T* values) {
    std::copy_n(values, mCount, mStorage.GetData() + Interpolator::kFirstValue);
    Interpolator::FillGuards(mStorage.GetData(), mCount);
  }

  // The same from a block of n * sizeof(T) bytes in the machine's byte order.
  void SetValueBytes(const void* bytes) {
    if (mCount <= 0) return;
    std::memcpy(mStorage.GetData() + Interpolator::kFirstValue, bytes, sizeof(T) * static_cast<size_t>(mCount));
    Interpolator::FillGuards(mStorage.GetData(), mCount);
  }

  // y(0)..y(n-1), without the guards.
  const T* GetValues() const { return mStorage.GetData() + Interpolator::kFirstValue; }
  // Every stored element, guards included.
  const T* GetStorage() const { return mStorage.GetData(); }
  // The same for an owner that writes the values in place; it keeps the guards it relies on itself.
  T* GetStorage() { return mStorage.GetData(); }

  T GetValue(T x) const {
    if (mCount <= 0) return T(0);
    return Interpolator::Evaluate(mStorage.GetData(), Position(x, mMin, mMax, mScale, static_cast<T>(mCount - 1)));
  }

  // GetValue at count arguments, each taken as a T and its value widened back, bit for bit; y may be x. The
  // bounds are held in locals, so that a store to y never has them read again, and the interpolator keeps the
  // segment it last fitted.
  void GetValues(const double* x, double* y, std::size_t count) const {
    if (mCount <= 0) {
      std::fill_n(y, count, 0.0);
      return;
    }
    if constexpr (kPositionRows) {
      // A row of positions at a time, read before any of its values is written (y may be x).
      T positions[kRow];
      for (std::size_t start = 0; start < count; start += kRow) {
        const std::size_t n = std::min(kRow, count - start);
        GetPositions(x + start, positions, n);
        Interpolator::EvaluateRow(mStorage.GetData(), positions, y + start, static_cast<int>(n));
      }
    } else {
      const T* s = mStorage.GetData();
      const T min = mMin;
      const T max = mMax;
      const T scale = mScale;
      const T last = static_cast<T>(mCount - 1);
      typename Interpolator::Segment segment;
      for (std::size_t i = 0; i < count; ++i) {
        const T p = Position(static_cast<T>(x[i]), min, max, scale, last);
        y[i] = static_cast<double>(Interpolator::Evaluate(s, p, segment));
      }
    }
  }

  // GetValues in two halves, bit for bit: the positions of count arguments, which only the arguments, the bounds,
  // the scale and the count decide, and the values at them, so that a caller who asks again at the same arguments
  // (a graph's columns) need not map them again while only the values change.
  void GetPositions(const double* x, double* positions, std::size_t count) const requires kPositionRows {
    LookupPositionRow(x, positions, count, mMin, mMax, mScale, static_cast<T>(mCount - 1));
  }
  void GetValuesAtPositions(const double* positions, double* y, std::size_t count) const requires kPositionRows {
    if (mCount <= 0) {
      std::fill_n(y, count, 0.0);
      return;
    }
    // The rows GetValues evaluates.
    for (std::size_t start = 0; start < count; start += kRow) {
      const std::size_t n = std::min(kRow, count - start);
      Interpolator::EvaluateRow(mStorage.GetData(), positions + start, y + start, static_cast<int>(n));
    }
  }

  // Table steps from y(0) to the clamped argument, kept within [0, n - 1] whatever the bounds and
  // scale hold (a NaN position, from a scale that overflowed, becomes 0).
  T GetPosition(T x) const { return Position(x, mMin, mMax, mScale, static_cast<T>(mCount - 1)); }

 private:
  static T Position(T x, T min, T max, T scale, T last) { return LookupPosition(x, min, max, scale, last); }
  // Equal bounds, or a NaN bound, keep the previous scale.
  bool BoundsDiffer() const { return mMin < mMax || mMin > mMax; }
  void UpdateScale() {
    if (BoundsDiffer()) mScale = static_cast<T>(mCount - 1) / (mMax - mMin);
  }

  void FillGuardsFromGenerator(Generator generator) {
    T* s = mStorage.GetData();
    if constexpr (kGuardCount == 1) {
      s[mCount] = generator(mMax);
    } else if constexpr (kGuardCount == 3) {
      s[0] = generator(mMin);
      s[mCount + 1] = generator(mMax);
      s[mCount + 2] = generator(mMax);
    }
  }

  static constexpr std::size_t kRow = 64;

  int mCount = 0;
  TDynamicVector<T, CStepGrowthStrategy, TMemoryCopier> mStorage;
  T mMin = T(0);
  T mMax = T(0);
  T mScale = T(0);
};

}  // namespace Orvel::Core

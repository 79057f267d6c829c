/*
 * Converts between parameter values and positions by subtracting the minimum and multiplying by a
 * stored reciprocal of the range width. The constructor and both range setters refresh that
 * reciprocal, so the conversions never divide. Single values are quantised in both directions; a
 * whole array of a real parameter skips that step.
 */
#include "datamodel/objects/CLinearPositionMapper.h"

#include <bit>
#include <cstdint>

#include "datamodel/objects/ParamRounding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvel::DataModel::Objects {

CLinearPositionMapper::CLinearPositionMapper(int type, double min, double max) : mType(type), mMin(min), mMax(max) {
  UpdateScale();
}

void CLinearPositionMapper::SetMin(double min) {
  mMin = min;
  UpdateScale();
}

void CLinearPositionMapper::SetMax(double max) {
  mMax = max;
  UpdateScale();
}

bool CLinearPositionMapper::MapsAs(const CLinearPositionMapper& other) const {
  // Bitwise, so that -0 and 0 (which shift positions differently) or NaN ranges never count as equal.
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  return mType == other.mType && bits(mMin) == bits(other.mMin) && bits(mMax) == bits(other.mMax) &&
         bits(mScale) == bits(other.mScale);
}

void CLinearPositionMapper::UpdateScale() {
  const double width = mMax - mMin;
  // A zero-width range keeps a scale of 1 so positions stay finite.
  mScale = (width != 0) ? 1.0 / width : 1.0;
}

// For a real range of 10 to 30 the scale is 1 / 20 = 0.05, so 15 gives (15 - 10) * 0.05 = 0.25.
double CLinearPositionMapper::ValueToPosition(double value) const {
  return (QuantizeParamValue(mType, value, mMin, mMax) - mMin) * mScale;
}

void CLinearPositionMapper::ValuesToPositions(double* values, std::size_t count) const {
  // Types other than real need quantising per value, which the base class version is left to do.
  if (mType != kParamTypeReal) {
    IParamPositionMapper::ValuesToPositions(values, count);
    return;
  }
  const double min = mMin;
  const double scale = mScale;
  std::size_t i = 0;
#if defined(__SSE2__)
  // A spectrum's row each frame, two at a time.
  const __m128d m = _mm_set1_pd(min);
  const __m128d s = _mm_set1_pd(scale);
  // Unaligned loads and stores let the caller pass an array at any double address. With a count of
  // 5 this handles indices 0 to 3 and leaves i at 4 for the scalar loop.
  for (; i + 2 <= count; i += 2) _mm_storeu_pd(values + i, _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(values + i), m), s));
#endif
  for (; i < count; ++i) values[i] = (values[i] - min) * scale;
}

double CLinearPositionMapper::PositionToValue(double position) const {
  return QuantizeParamValue(mType, mMin + (mMax - mMin) * position, mMin, mMax);
}

IParamPositionMapper* CLinearPositionMapper::Clone() const {
  return new CLinearPositionMapper(*this);
}

}  // namespace Orvel::DataModel::Objects

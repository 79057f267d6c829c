/*
 * Maps parameter values to control positions and back. ValuesToPositions normalizes a value over
 * the range, applies the inverse scale function, then reversal, steps, zoom and an optional clamp;
 * PositionToValue undoes this and snaps the result to the parameter's type. The bounds and the
 * factors derived from them are cached by UpdateFromInfo, which runs whenever the info is bound or
 * reports a change. Setters store their state first and notify afterwards, so a listener that maps
 * a value at once gets the new mapping.
 */
#include "datamodel/controls/CParamViewerConfig.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "datamodel/controls/SaturatingInt.h"
#include "datamodel/objects/ParamRounding.h"
#include "datamodel/objects/ScaleFunctions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvel::DataModel::Controls {

using Objects::IConstParamInfo;

CParamViewerConfig::CParamViewerConfig(const IConstParamInfo& info)
    : mUpdateCommand(this, &CParamViewerConfig::UpdateFromInfo) {
  // Both function pointers are set before anything can be mapped, because the mapping methods use
  // them without a null check.
  Objects::GetScaleFunctions(Objects::kScaleLinear, mForward, mInverse);
  SetParamInfo(info);
}

CParamViewerConfig::~CParamViewerConfig() {
  if (mInfo != nullptr) mInfo->GetChangedEvent().RemoveAllListener(&mUpdateCommand);
}

void CParamViewerConfig::SetParamInfo(const IConstParamInfo& info) {
  // Removing before adding also keeps a single subscription when the same info is bound again.
  if (mInfo != nullptr) mInfo->GetChangedEvent().RemoveAllListener(&mUpdateCommand);
  mInfo = &info;
  mInfo->GetChangedEvent().AddListener(&mUpdateCommand);
  UpdateFromInfo();
  mInfoChangedEvent.Notify();
}

// The number of distinct values the type can take, or -1 for a continuous one. An integer range of
// 0 to 10 gives 11.
int CParamViewerConfig::GetNaturalStepsCount(const IConstParamInfo& info) {
  switch (info.GetType()) {
    case Objects::kParamTypeBoolean:
    case Objects::kParamTypeTrigger:
      return 2;
    case Objects::kParamTypeInteger:
      return SaturatingInt(info.GetMax() + 1.0 - info.GetMin());
    default:
      return -1;
  }
}

void CParamViewerConfig::UpdateFromInfo() {
  // A count chosen by the user survives range changes that leave it possible; it never grows back by itself.
  const int natural = GetNaturalStepsCount(*mInfo);
  // With 11 positions, shrinking an integer range to 0 to 4 leaves 5, and widening it to 0 to 10
  // again keeps 5.
  int count = mStepsCount;
  if (mStepsCount == -1) {
    count = natural;
  } else if (natural != -1 && natural < mStepsCount) {
    count = natural;
  }
  // ApplyStepsCount is silent, so listeners hear of the count and the new bounds together, in the
  // one notification at the end.
  ApplyStepsCount(count);

  mMin = mInfo->GetMin();
  mMax = mInfo->GetMax();
  const double width = mMax - mMin;
  // An empty range gets scale 0, which puts each finite value at the start instead of dividing by
  // zero.
  mLinearScale = (width != 0) ? 1.0 / width : 0.0;
  mLogScaleFactor = 0.0;
  // For 20 to 20000 the ratio is 1000, so 200 normalizes to log(10) / log(1000), a third of the
  // way. Bounds of opposite sign make the logarithm NaN, and the positions with it. With a minimum
  // of 0 mRatio keeps its former value, which Denormalize does not read in that case.
  if (mMin != 0) {
    mRatio = mMax / mMin;
    if (mRatio != 1) mLogScaleFactor = 1.0 / std::log(mRatio);
  }
  mChangedEvent.Notify();
}

void CParamViewerConfig::SetReverse(bool reverse) {
  if (reverse == mReverse) return;
  mReverse = reverse;
  mReverseChangedEvent.Notify();
  mChangedEvent.Notify();
}

void CParamViewerConfig::SetScaleKind(int kind) {
  Objects::GetScaleFunctions(kind, mForward, mInverse);
  mChangedEvent.Notify();
}

// Null stands for the identity. The functions are kept by pointer, so they must stay alive while
// they are set here. They have to undo each other, since forward serves PositionToValue and
// inverse serves ValuesToPositions.
void CParamViewerConfig::SetScaleFunctions(const Math::IFunction* forward, const Math::IFunction* inverse) {
  const Math::IFunction* identity = nullptr;
  const Math::IFunction* unused = nullptr;
  Objects::GetScaleFunctions(Objects::kScaleLinear, identity, unused);
  mForward = forward ? forward : identity;
  mInverse = inverse ? inverse : identity;
  mChangedEvent.Notify();
}

void CParamViewerConfig::SetLogScale(bool on) {
  if (on == mLogScale) return;
  mLogScale = on;
  mChangedEvent.Notify();
}

void CParamViewerConfig::SetUseParameterCurve(bool on) {
  if (on == mUseParameterCurve) return;
  mUseParameterCurve = on;
  mChangedEvent.Notify();
}

void CParamViewerConfig::EnablePositionsZoom(bool on) {
  if (on == mPositionsZoom) return;
  mPositionsZoom = on;
  mChangedEvent.Notify();
}

void CParamViewerConfig::SetPositionsZoomBaseFactor(int factor) {
  if (static_cast<double>(factor) == mPositionsZoomBaseFactor) return;
  mPositionsZoomBaseFactor = factor;
  mChangedEvent.Notify();
}

// A maximum of -1 means no limit, see GetPositionsZoomFactor.
void CParamViewerConfig::SetMaxPositionsZoom(int max) {
  if (static_cast<double>(max) == mMaxPositionsZoom) return;
  mMaxPositionsZoom = max;
  mChangedEvent.Notify();
}

void CParamViewerConfig::SetZoom(double zoom) {
  // An infinite zoom would leave no finite position anywhere.
  if (!std::isfinite(zoom) || zoom == mZoom) return;
  // A request below 1 differs from the zoom even where the zoom stays 1, and is reported like any change.
  mZoom = zoom < 1 ? 1 : zoom;
  // The reciprocal must follow mZoom: PositionToValue multiplies by it to undo the multiplication
  // by mZoom in ValuesToPositions.
  mInverseZoom = 1.0 / mZoom;
  UpdateZoomOffset();
  mZoomChangedEvent.Notify();
  mChangedEvent.Notify();
}

void CParamViewerConfig::SetZoomPosition(double position) {
  if (!std::isfinite(position) || position == mZoomPosition) return;
  mZoomPosition = position;
  UpdateZoomOffset();
  mZoomPositionChangedEvent.Notify();
  mChangedEvent.Notify();
}

void CParamViewerConfig::SetStepsCount(int count) {
  const int before = mStepsCount;
  ApplyStepsCount(count);
  if (mStepsCount != before) mChangedEvent.Notify();
}

// Stores a count without notifying. Types other than real cannot exceed their natural count, so 5
// on a boolean becomes 2; a real parameter takes any positive count. 0 is stored as 1, and a
// negative count on a real parameter as -1, meaning continuous.
void CParamViewerConfig::ApplyStepsCount(int count) {
  const int natural = GetNaturalStepsCount(*mInfo);
  if (mInfo->GetType() != Objects::kParamTypeReal && (count > natural || count < 0)) count = natural;
  if (count == mStepsCount) return;
  if (count == 0) {
    mStepsCount = 1;
  } else if (count < 0) {
    mStepsCount = -1;
  } else {
    mStepsCount = count;
  }
}

void CParamViewerConfig::ResetStepsCount() {
  SetStepsCount(GetNaturalStepsCount(*mInfo));
}

// How many times finer the step grid gets at the current zoom. With base 2 the factor is the
// largest power of 2 within the zoom, so zoom 5 gives 4; with a base of 1 or less it is the whole
// part of the zoom, here 5. The maximum is applied next, and the result is never below 1.
double CParamViewerConfig::GetPositionsZoomFactor() const {
  if (!mPositionsZoom || !(mZoom >= 1)) return 1.0;
  const double base = mPositionsZoomBaseFactor;
  double factor = (base > 1) ? std::pow(base, std::floor(std::log(mZoom) / std::log(base))) : std::floor(mZoom);
  if (mMaxPositionsZoom != -1 && mMaxPositionsZoom < factor) factor = mMaxPositionsZoom;
  if (factor < 1) factor = 1;
  return factor;
}

int CParamViewerConfig::GetEffectiveStepsCount() const {
  // The factor divides the intervals, not the positions: 11 steps have 10 intervals, and factor 4
  // makes 40 of them, hence 41 steps. The value -1 passes through unchanged.
  if (mStepsCount <= 0) return mStepsCount;
  // Worked out in double: a large count times a large zoom factor must not overflow an int.
  return SaturatingInt(std::trunc(GetPositionsZoomFactor() * (mStepsCount - 1.0)) + 1.0);
}

// The steps that fit into the zoomed window, possibly a fraction: 11 steps at zoom 5 with factor 4
// give 10 * 0.2 * 4 + 1 = 9.
double CParamViewerConfig::GetVisibleStepsCount() const {
  if (mStepsCount < 1) return mStepsCount;
  return (mStepsCount - 1.0) * mInverseZoom * GetPositionsZoomFactor() + 1.0;
}

double CParamViewerConfig::GetDefaultPosition(bool clamp) const {
  return ValueToPosition(clamp, mInfo->GetDefault());
}

// Reversal flips the positions, so the maximum is the value found at the start.
double CParamViewerConfig::GetStartPosition(bool clamp) const {
  return ValueToPosition(clamp, mReverse ? mInfo->GetMax() : mInfo->GetMin());
}

double CParamViewerConfig::GetEndPosition(bool clamp) const {
  return ValueToPosition(clamp, mReverse ? mInfo->GetMin() : mInfo->GetMax());
}

// Works in place. The logarithmic scale takes precedence over the parameter's own curve, and
// without a mapper the linear form is used. Denormalize must choose its branch by the same
// conditions, or a position would not lead back to its value.
void CParamViewerConfig::Normalize(double* values, std::size_t count) const {
  if (mLogScale) {
    // A range starting at 0 has no logarithmic scale: every value sits at the start.
    if (mMin == 0) {
      std::fill_n(values, count, 0.0);
      return;
    }
    const double min = mMin;
    const double factor = mLogScaleFactor;
    for (std::size_t i = 0; i < count; ++i) values[i] = std::log(values[i] / min) * factor;
    return;
  }
  if (mUseParameterCurve) {
    const Objects::IParamPositionMapper* mapper = mInfo->GetPositionMapper();
    if (mapper != nullptr) {
      mapper->ValuesToPositions(values, count);
      return;
    }
  }
  const double min = mMin;
  const double scale = mLinearScale;
  for (std::size_t i = 0; i < count; ++i) values[i] = (values[i] - min) * scale;
}

double CParamViewerConfig::Denormalize(double normalized) const {
  if (mLogScale) {
    if (mMin == 0) return 0.0;
    // The inverse of the logarithm in Normalize: over 20 to 20000, a third gives 1000^(1/3) * 20 =
    // 200.
    return std::pow(mRatio, normalized) * mMin;
  }
  if (mUseParameterCurve) {
    const Objects::IParamPositionMapper* mapper = mInfo->GetPositionMapper();
    if (mapper != nullptr) return mapper->PositionToValue(normalized);
  }
  return mMin + (mMax - mMin) * normalized;
}

double CParamViewerConfig::SnapToType(double value) const {
  switch (mInfo->GetType()) {
    case Objects::kParamTypeBoolean:
    case Objects::kParamTypeTrigger: {
      const double min = mInfo->GetMin();
      const double max = mInfo->GetMax();
      // A value exactly halfway goes to the minimum: over 0 to 1, 0.5 gives 0 and 0.51 gives 1.
      return (value - min > (max - min) * 0.5) ? max : min;
    }
    case Objects::kParamTypeInteger:
      // Halves away from zero, as a 32-bit integer: out-of-range values stop at the int limits.
      return SaturatingInt(std::round(value));
    default:
      return value;
  }
}

double CParamViewerConfig::ValueToPosition(bool clamp, double value) const {
  // Uses the row version so that a single value and a row follow the same rules.
  ValuesToPositions(clamp, &value, 1);
  return value;
}

void CParamViewerConfig::ValuesToPositions(bool clamp, double* values, std::size_t count) const {
  Normalize(values, count);
  // Input and output are the same array, so a scale function must cope with being evaluated in
  // place.
  mInverse->GetValues(values, values, count);
  const bool reverse = mReverse;
  const int steps = mStepsCount != -1 ? GetEffectiveStepsCount() : -1;
  const bool stepped = mStepsCount != -1;
  const double last = steps - 1.0;
  const double zoom = mZoom;
  const double offset = mZoomOffset;
  std::size_t i = 0;
#if defined(__SSE2__)
  if (!stepped) {
    // A spectrum's row each frame, two at a time; minpd and maxpd take their first operand only where it is the
    // lower or the greater, so NaN stays NaN as below.
    const __m128d zero = _mm_setzero_pd();
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d z = _mm_set1_pd(zoom);
    const __m128d o = _mm_set1_pd(offset);
    // An odd last value is left to the loop below, which also handles whole rows when there are
    // steps.
    for (; i + 2 <= count; i += 2) {
      __m128d position = _mm_loadu_pd(values + i);
      if (reverse) position = _mm_sub_pd(one, position);
      position = _mm_sub_pd(_mm_mul_pd(position, z), o);
      if (clamp) position = _mm_min_pd(one, _mm_max_pd(zero, position));
      _mm_storeu_pd(values + i, position);
    }
  }
#endif
  for (; i < count; ++i) {
    double position = values[i];
    if (reverse) position = 1.0 - position;
    if (stepped) {
      if (steps > 1) {
        // Snaps to the nearest step before zooming, so the grid belongs to the range and not to
        // the window. With 11 steps, 0.34 becomes trunc(3.9) / 10 = 0.3.
        position = std::trunc(last * position + 0.5) / last;
      } else if (!std::isnan(position)) {
        // A single step has no interval to divide by, so everything sits at 0, except NaN, which
        // must remain recognizable to the caller.
        position = 0.0;
      }
    }
    // The window from offset / zoom to (offset + 1) / zoom fills 0 to 1: zoom 2 with offset 0.5
    // shows 0.25 to 0.75.
    position = position * zoom - offset;
    if (clamp) {
      if (position < 0) position = 0.0;
      if (position > 1) position = 1.0;
    }
    values[i] = position;
  }
}

// Holds what ValuesToPositions depends on, so that equal keys let viewers share a computed row.
// Anything new that affects that direction must be added here. mForward is left out because only
// PositionToValue uses it, and mMax because it enters only through the two factors. Doubles are
// taken as bits, so a NaN factor still equals itself.
CParamViewerConfig::MappingKey CParamViewerConfig::GetMappingKey() const {
  auto address = [](const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); };
  const std::uint64_t flags = (mLogScale ? 1u : 0u) | (mUseParameterCurve ? 2u : 0u) | (mReverse ? 4u : 0u);
  return {address(mInfo),
          address(mInfo->GetPositionMapper()),
          address(mInverse),
          flags,
          static_cast<std::uint64_t>(static_cast<std::int64_t>(mStepsCount)),
          static_cast<std::uint64_t>(static_cast<std::int64_t>(mStepsCount != -1 ? GetEffectiveStepsCount() : -1)),
          std::bit_cast<std::uint64_t>(mMin),
          std::bit_cast<std::uint64_t>(mLinearScale),
          std::bit_cast<std::uint64_t>(mLogScaleFactor),
          std::bit_cast<std::uint64_t>(mZoom),
          std::bit_cast<std::uint64_t>(mZoomOffset)};
}

// The position is not limited to 0 to 1 here; CParamControl does that before calling.
double CParamViewerConfig::PositionToValue(double position) const {
  double normalized = (position + mZoomOffset) * mInverseZoom;
  const int steps = GetEffectiveStepsCount();
  if (steps > 1) {
    const double last = steps - 1.0;
    normalized = std::trunc(normalized * last + 0.5) / last;
  } else if (steps == 1) {
    normalized = 0.0;
  }
  // Reversing after the snap is fine because the step grid is symmetric: 0.3 on 11 steps becomes
  // 0.7, again a step.
  const double shaped = mForward->GetValue(mReverse ? 1.0 - normalized : normalized);
  return SnapToType(Denormalize(shaped));
}

}  // namespace Orvel::DataModel::Controls

#include "plugin/midi/ParamNormalization.h"

#include <cmath>

#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/IParamPositionMapper.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "math/functions/IFunction.h"

namespace Orvel::Audio::Plugin {

namespace {

using DataModel::Objects::IConstParamInfo;

double ToPosition(const IConstParamInfo& info, double value) {
  const auto* mapper = info.GetPositionMapper();
  if (mapper) return mapper->ValueToPosition(value);
  const double span = info.GetMax() - info.GetMin();
  return span != 0.0 ? (value - info.GetMin()) / span : 0.0;
}

double ToValue(const IConstParamInfo& info, double position) {
  const auto* mapper = info.GetPositionMapper();
  if (mapper) return mapper->PositionToValue(position);
  return info.GetMin() + position * (info.GetMax() - info.GetMin());
}

struct Range {
  double lo;
  double hi;
  int curve;
};

Range GetRange(const IConstParamInfo& info, const IMIDICCSetting* setting) {
  const double min = setting ? setting->GetMin() : info.GetMin();
  const double max = setting ? setting->GetMax() : info.GetMax();
  return {ToPosition(info, min), ToPosition(info, max),
          setting ? setting->GetCurve() : static_cast<int>(DataModel::Objects::kScaleLinear)};
}

}  // namespace

double ParamValueToNormalized(const IConstParamInfo& info, const IMIDICCSetting* setting, double value) {
  const Range r = GetRange(info, setting);
  double t = ToPosition(info, value) - r.lo;
  // Without two ordered, distinct end positions there is no span to divide by: the raw difference is clamped.
  if (!std::isnan(r.lo) && !std::isnan(r.hi) && r.hi != r.lo) t /= r.hi - r.lo;
  if (t > 1.0 || std::isnan(t)) t = 1.0;
  if (t < 0.0) t = 0.0;
  const Math::IFunction* forward = nullptr;
  const Math::IFunction* inverse = nullptr;
  DataModel::Objects::GetScaleFunctions(r.curve, forward, inverse);
  return inverse ? inverse->GetValue(t) : t;
}

double NormalizedToParamValue(const IConstParamInfo& info, const IMIDICCSetting* setting, double x) {
  const Range r = GetRange(info, setting);
  const Math::IFunction* forward = nullptr;
  const Math::IFunction* inverse = nullptr;
  DataModel::Objects::GetScaleFunctions(r.curve, forward, inverse);
  const double shaped = forward ? forward->GetValue(x) : x;
  double value = ToValue(info, r.lo + (r.hi - r.lo) * shaped);
  // Ends that are not numbers (a damaged state) would hand the parameter a NaN: the parameter's own range
  // serves instead.
  if (!std::isfinite(value) && setting != nullptr) {
    const Range own = GetRange(info, nullptr);
    value = ToValue(info, own.lo + (own.hi - own.lo) * shaped);
  }
  // An assignment read from a state may reach outside the parameter's own range.
  return std::isfinite(value) ? DataModel::Objects::ClampParamValue(value, info.GetMin(), info.GetMax()) : value;
}

}  // namespace Orvel::Audio::Plugin

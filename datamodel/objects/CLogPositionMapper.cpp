/*
 * Converts values to positions by the logarithm of their ratio to the minimum, and back by
 * weighting both range ends as powers. Both directions quantise by the parameter type.
 */
#include "datamodel/objects/CLogPositionMapper.h"

#include <cmath>

#include "datamodel/objects/ParamRounding.h"

namespace Orvel::DataModel::Objects {

CLogPositionMapper::CLogPositionMapper(int type, double min, double max) : mType(type), mMin(min), mMax(max) {
  // The scale stays 1 when min is 0 or equals max, where the division would fail.
  if (mMin != 0 && mMin != mMax) mScale = 1.0 / std::log(mMax / mMin);
}

double CLogPositionMapper::ValueToPosition(double value) const {
  const double q = QuantizeParamValue(mType, value, mMin, mMax);
  if (mMin == 0) return (value == mMax) ? 1.0 : 0.0;
  return std::log(q / mMin) * mScale;
}

double CLogPositionMapper::PositionToValue(double position) const {
  // For 20 to 20000 and position 0.5 this is about 4.47 * 141.4 = 632, the geometric middle.
  const double low = std::pow(mMin, 1.0 - position);
  const double high = std::pow(mMax, position);
  return QuantizeParamValue(mType, low * high, mMin, mMax);
}

IParamPositionMapper* CLogPositionMapper::Clone() const {
  return new CLogPositionMapper(*this);
}

}  // namespace Orvel::DataModel::Objects

#include "datamodel/objects/CLinearPositionMapper.h"

#include "datamodel/objects/ParamRounding.h"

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

void CLinearPositionMapper::UpdateScale() {
  const double width = mMax - mMin;
  // A zero-width range keeps a scale of 1 so positions stay finite.
  mScale = (width != 0) ? 1.0 / width : 1.0;
}

double CLinearPositionMapper::ValueToPosition(double value) const {
  return (QuantizeParamValue(mType, value, mMin, mMax) - mMin) * mScale;
}

void CLinearPositionMapper::ValuesToPositions(double* values, std::size_t count) const {
  if (mType != kParamTypeReal) {
    IParamPositionMapper::ValuesToPositions(values, count);
    return;
  }
  const double min = mMin;
  const double scale = mScale;
  for (std::size_t i = 0; i < count; ++i) values[i] = (values[i] - min) * scale;
}

double CLinearPositionMapper::PositionToValue(double position) const {
  return QuantizeParamValue(mType, mMin + (mMax - mMin) * position, mMin, mMax);
}

IParamPositionMapper* CLinearPositionMapper::Clone() const {
  return new CLinearPositionMapper(*this);
}

}  // namespace Orvel::DataModel::Objects

#pragma once
#include "datamodel/objects/IParamPositionMapper.h"

namespace Orvel::DataModel::Objects {

// Maps [min, max] linearly onto [0, 1], quantising values by the parameter type.
class CLinearPositionMapper : public IParamPositionMapper {
 public:
  CLinearPositionMapper(int type, double min, double max);

  double ValueToPosition(double value) const override;
  double PositionToValue(double position) const override;
  // A real parameter's values, which need no quantising, in one pass without a call per value.
  void ValuesToPositions(double* values, std::size_t count) const override;
  IParamPositionMapper* Clone() const override;

  void SetType(int type) { mType = type; }
  // True when both map every value and position alike: same type, and min and max equal to the bit.
  bool MapsAs(const CLinearPositionMapper& other) const;
  void SetMin(double min);
  void SetMax(double max);

 private:
  void UpdateScale();

  int mType;
  double mMin;
  double mMax;
  double mScale = 1.0;
};

}  // namespace Orvel::DataModel::Objects

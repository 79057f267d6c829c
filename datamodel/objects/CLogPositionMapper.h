#pragma once
#include "datamodel/objects/IParamPositionMapper.h"

namespace Orvel::DataModel::Objects {

// Maps [min, max] logarithmically onto [0, 1] (frequency axes). With min 0 only max has a position (1).
class CLogPositionMapper : public IParamPositionMapper {
 public:
  CLogPositionMapper(int type, double min, double max);

  double ValueToPosition(double value) const override;
  double PositionToValue(double position) const override;
  IParamPositionMapper* Clone() const override;

 private:
  int mType;
  double mMin;
  double mMax;
  double mScale = 1.0;
};

}  // namespace Orvel::DataModel::Objects

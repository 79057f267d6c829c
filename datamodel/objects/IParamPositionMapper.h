#pragma once

namespace Orvel::DataModel::Objects {

// Turns a parameter value into a normalised position (0 at min, 1 at max) and back. Neither direction clamps.
class IParamPositionMapper {
 public:
  virtual double ValueToPosition(double value) const = 0;
  virtual double PositionToValue(double position) const = 0;
  // A new copy owned by the caller.
  virtual IParamPositionMapper* Clone() const = 0;
  virtual ~IParamPositionMapper() = default;
};

}  // namespace Orvel::DataModel::Objects

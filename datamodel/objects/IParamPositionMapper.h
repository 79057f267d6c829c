#pragma once
#include <cstddef>

namespace Orvel::DataModel::Objects {

// Turns a parameter value into a normalised position (0 at min, 1 at max) and back. Neither direction clamps.
class IParamPositionMapper {
 public:
  virtual double ValueToPosition(double value) const = 0;
  virtual double PositionToValue(double position) const = 0;
  // ValueToPosition of count values, in place, bit for bit.
  virtual void ValuesToPositions(double* values, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) values[i] = ValueToPosition(values[i]);
  }
  // A new copy owned by the caller.
  virtual IParamPositionMapper* Clone() const = 0;
  virtual ~IParamPositionMapper() = default;
};

}  // namespace Orvel::DataModel::Objects

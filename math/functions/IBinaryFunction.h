#pragma once
#include "core/serialization/ISerializable.h"
#include "math/functions/FunctionClassRegistration.h"

namespace Orvel::Math {

// A serializable function object: a function f(x, y) of two real variables. GetValue allocates nothing and has no side
// effects, so it may run on the audio thread; Clone is a deep copy owned by the caller.
class IBinaryFunction : public virtual Serialization::ITypeSerializable {
 public:
  static constexpr const char* InterfaceId = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

  virtual double GetValue(double x, double y) const = 0;
  virtual IBinaryFunction* Clone() const = 0;
};

}  // namespace Orvel::Math

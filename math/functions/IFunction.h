#pragma once
#include <cstddef>

#include "core/serialization/ISerializable.h"
#include "math/functions/FunctionClassRegistration.h"

namespace Orvel::Math {

// A serializable function object: a function f(x) of one real variable. GetValue allocates nothing and has no side
// effects, so it may run on the audio thread; Clone is a deep copy owned by the caller.
class IFunction : public virtual Serialization::ITypeSerializable {
 public:
  static constexpr const char* InterfaceId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";

  virtual double GetValue(double x) const = 0;
  // y[i] = GetValue(x[i]) for count arguments, bit for bit; y may be x. A function drawn at many points at once
  // overrides it with a loop that spares the call per point.
  virtual void GetValues(const double* x, double* y, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) y[i] = GetValue(x[i]);
  }
  virtual IFunction* Clone() const = 0;
};

}  // namespace Orvel::Math

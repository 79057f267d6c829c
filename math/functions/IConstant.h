#pragma once
#include "core/serialization/ISerializable.h"
#include "math/functions/FunctionClassRegistration.h"

namespace Orvel::Math {

// A serializable function object: a value c. GetValue allocates nothing and has no side effects, so it
// may run on the audio thread; Clone is a deep copy owned by the caller.
class IConstant : public virtual Serialization::ITypeSerializable {
 public:
  static constexpr const char* InterfaceId = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

  virtual double GetValue() const = 0;
  virtual IConstant* Clone() const = 0;
};

}  // namespace Orvel::Math

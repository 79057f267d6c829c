#include "math/functions/CConstant.h"

#include "core/serialization/IDataStream.h"
#include "math/functions/TRegisterFunctionClass.h"

namespace Orvel::Math::Detail {

bool WriteConstantValue(Serialization::IWriteDataStream& writer, double value) {
  return writer.WriteDouble("value", value);
}

// A complete stream without "value" resets to 0 and fails; a partial one leaves the value as it is.
bool ReadConstantValue(const Serialization::IReadDataStream& reader, double& value) {
  double read = 0.0;
  if (reader.ReadDouble("value", read)) {
    value = read;
    return true;
  }
  if (reader.IsPartial()) return true;
  value = 0.0;
  return false;
}

}  // namespace Orvel::Math::Detail

namespace Orvel::Math::Detail {

void RegisterConstantClasses() {
  RegisterFunctionClass<CConstant, IConstant>();
  RegisterFunctionClass<CConstantFunction, IFunction>();
  RegisterFunctionClass<CConstantBinaryFunction, IBinaryFunction>();
}

}  // namespace Orvel::Math::Detail

#pragma once

namespace Orvel::Serialization {

// Kind codes of stored values; the numbers are part of the saved form of CDataBuffer.
enum EValueKind : int {
  kValueNone = -1,
  kValueObject = 0,
  kValueBool = 1,
  kValueInt = 2,
  kValueFloat = 3,
  kValueDouble = 4,
  kValueString = 5,
  kValueData = 6,
};

}  // namespace Orvel::Serialization

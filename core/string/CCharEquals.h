#pragma once
// Key equality of hash maps keyed by NUL-terminated texts.
#include "core/string/CCharString.h"

namespace Orvel::CoreUtilities {

class CCharEquals {
 public:
  virtual ~CCharEquals() = default;
  // Null texts compare equal only to each other.
  virtual bool operator()(const char* a, const char* b) const { return Orvel::Core::CCharString::StrEquals(a, b); }
};

}  // namespace Orvel::CoreUtilities

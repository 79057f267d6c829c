#pragma once
// Switches the calling thread to the "C" locale for the scope, so number conversions ignore
// whatever locale the host process set. Never touches the process-wide locale.
#include <locale.h>

namespace Orvel::Core {

class CClassicLocaleScope {
 public:
  CClassicLocaleScope();
  ~CClassicLocaleScope();
  CClassicLocaleScope(const CClassicLocaleScope&) = delete;
  CClassicLocaleScope& operator=(const CClassicLocaleScope&) = delete;

 private:
  locale_t mPrevious = nullptr;
};

}  // namespace Orvel::Core

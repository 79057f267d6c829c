/*
 * Swaps the calling thread's locale and puts the old one back, so a scope must end on the thread
 * that began it.
 */
#include "core/string/CClassicLocaleScope.h"

namespace Orvel::Core {

namespace {
locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}
}  // namespace

CClassicLocaleScope::CClassicLocaleScope() {
  if (locale_t classic = ClassicLocale()) mPrevious = uselocale(classic);
}

CClassicLocaleScope::~CClassicLocaleScope() {
  // Null when newlocale failed and nothing was switched.
  if (mPrevious != nullptr) uselocale(mPrevious);
}

}  // namespace Orvel::Core

#include "datamodel/objects/NumberFormat.h"

#include <cstdio>
#include <cstring>

#include "core/string/CClassicLocaleScope.h"

#include "core/string/AsciiChars.h"

namespace Orvel::DataModel::Objects {
namespace {

constexpr std::size_t kMaxFormatLength = 256;

// Skips up to three digits; false when more follow.
bool SkipSmallNumber(const char*& p) {
  int count = 0;
  while (Core::IsAsciiDigit(*p)) {
    if (++count > 3) return false;
    ++p;
  }
  return true;
}

}  // namespace

bool IsValidNumberFormat(const char* format) {
  if (format == nullptr) return false;
  if (std::strlen(format) > kMaxFormatLength) return false;
  int conversions = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
    if (!SkipSmallNumber(p)) return false;
    if (*p == '.') {
      ++p;
      if (!SkipSmallNumber(p)) return false;
    }
    if (*p == 'l') ++p;
    if (*p == '\0' || std::strchr("fFeEgGaA", *p) == nullptr) return false;
    ++conversions;
  }
  return conversions == 1;
}

std::string FormatNumber(const char* format, double value) {
  if (!IsValidNumberFormat(format)) format = kFallbackNumberFormat;
  char buffer[kMaxNumberTextLength + 1];
  int written = 0;
  {
    // The host's locale may use a decimal comma; only this thread, only for this print, uses "C".
    const Core::CClassicLocaleScope classic;
    // The format was checked above to consume exactly one double.
    written = std::snprintf(buffer, sizeof(buffer), format, value);
  }
  if (written < 0) return std::string();
  return std::string(buffer);
}

}  // namespace Orvel::DataModel::Objects

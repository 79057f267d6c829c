#include "datamodel/objects/ParseParamText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "datamodel/objects/ParamRounding.h"

#include "core/string/AsciiChars.h"

namespace Orvel::DataModel::Objects {
namespace {

// Reads a leading integer of any length. The digits accumulate modulo 2^32, which gives exactly the low 32 bits
// of the number without ever overflowing.
bool ReadLeadingInteger(const char* text, double& value) {
  const char* p = text;
  while (Core::IsAsciiSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (!Core::IsAsciiDigit(*p)) return false;
  std::uint32_t bits = 0;
  for (; Core::IsAsciiDigit(*p); ++p) bits = bits * 10u + static_cast<std::uint32_t>(*p - '0');
  if (negative) bits = 0u - bits;
  value = static_cast<double>(static_cast<std::int32_t>(bits));
  return true;
}

bool ReadLeadingDouble(const char* text, double& value) {
  const char* p = text;
  while (Core::IsAsciiSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  // Only decimal digits start a number here: words such as "inf" or "nan" are not values of a parameter.
  if (!Core::IsAsciiDigit(*p) && !((*p == '.' || *p == ',') && Core::IsAsciiDigit(p[1]))) return false;
  const char* end = p + std::strlen(p);
  // A decimal comma right after the integer digits reads as the point ("3,5" is 3.5), in every locale.
  const char* digits = p;
  while (Core::IsAsciiDigit(*digits)) ++digits;
  std::string pointed;
  if (*digits == ',' && Core::IsAsciiDigit(digits[1])) {
    pointed.assign(p, end);
    pointed[static_cast<std::size_t>(digits - p)] = '.';
    p = pointed.data();
    end = p + pointed.size();
  }
  double parsed = 0;
  const auto result = std::from_chars(p, end, parsed, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

}  // namespace

bool ParseParamText(const char* text, double& value, int type) {
  if (text == nullptr) return false;
  switch (type) {
    case kParamTypeBoolean:
    case kParamTypeTrigger:
      if (ReadLeadingInteger(text, value)) return true;
      if (std::strcmp(text, "true") == 0 || std::strcmp(text, "yes") == 0) {
        value = 1;
        return true;
      }
      if (std::strcmp(text, "false") == 0 || std::strcmp(text, "no") == 0) {
        value = 0;
        return true;
      }
      return false;
    case kParamTypeInteger:
      return ReadLeadingInteger(text, value);
    default:
      return ReadLeadingDouble(text, value);
  }
}

}  // namespace Orvel::DataModel::Objects

#pragma once
// Locale-free printing of one number through a printf-style format that may come from a skin file.
#include <string>

namespace Orvel::DataModel::Objects {

// The format used when a given one is refused.
inline constexpr const char* kFallbackNumberFormat = "%.2f";

// True when the format consumes exactly one double: literal text, any number of "%%", and one conversion
// among f F e E g G a A with optional flags (- + space # 0), a width and a precision of at most three digits
// each and an optional "l". Everything else (%s, %n, "*", several conversions, long double, a very long
// text) is refused.
bool IsValidNumberFormat(const char* format);

// Prints the value with the format (or the fallback when the format is refused) in the "C" numeric
// convention whatever the process locale, bounded to kMaxNumberTextLength characters.
std::string FormatNumber(const char* format, double value);

inline constexpr int kMaxNumberTextLength = 511;

}  // namespace Orvel::DataModel::Objects

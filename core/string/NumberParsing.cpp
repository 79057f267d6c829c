/*
 * Reads a number at the start of a text with std::from_chars, which ignores the locale, and adds
 * the blanks, plus sign and base prefixes it does not take itself. Integers are read as an
 * unsigned magnitude and given their sign after a range check.
 */
#include "core/string/NumberParsing.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace Orvel::Core {

namespace {

const char* SkipBlanks(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  return text;
}

bool IsDigitOf(char c, int base) {
  // Above every base, so a character that is no digit fails for all of them.
  int digit = 99;
  if (c >= '0' && c <= '9') {
    digit = c - '0';
  } else if (c >= 'a' && c <= 'z') {
    digit = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'Z') {
    digit = c - 'A' + 10;
  }
  return digit < base;
}

template <class T>
int ParseFloating(const char* text, T& value) {
  if (text == nullptr) return 0;
  const char* start = SkipBlanks(text);
  // The parser below takes "-" but not "+"; "+-1" stays refused.
  if (*start == '+' && start[1] != '-' && start[1] != '+') ++start;
  T parsed{};
  auto [end, ec] = std::from_chars(start, start + std::strlen(start), parsed);
  if (ec != std::errc() || end == start) return 0;
  value = parsed;
  return static_cast<int>(end - text);
}

}  // namespace

int ParseLeadingNumber(const char* text, int& value, int base) {
  if (text == nullptr || base < 0 || base == 1 || base > 36) return 0;
  const char* p = SkipBlanks(text);
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // The prefix counts only with a hex digit behind it: "0xg" reads as 0 with one character
  // consumed.
  if ((base == 16 || base == 0) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsDigitOf(p[2], 16)) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == '0' ? 8 : 10;
  }
  unsigned long long magnitude = 0;
  // An unsigned target takes no sign, so a second one, as in "+-1", is refused here.
  auto [end, ec] = std::from_chars(p, p + std::strlen(p), magnitude, base);
  if (ec != std::errc() || end == p) return 0;
  // A negative number may reach one further: -2147483648 fits, 2147483648 does not.
  const unsigned long long limit = negative ? static_cast<unsigned long long>(INT_MAX) + 1 : INT_MAX;
  if (magnitude > limit) return 0;
  value = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
  return static_cast<int>(end - text);
}

int ParseLeadingNumber(const char* text, float& value) {
  return ParseFloating(text, value);
}

int ParseLeadingNumber(const char* text, double& value) {
  return ParseFloating(text, value);
}

}  // namespace Orvel::Core

/*
 * Converts numbers to text and back with std::to_chars and the shared leading-number parser, so
 * the program's locale plays no part.
 */
#include "core/xml/XmlNumbers.h"

#include <charconv>
#include <cstring>

#include "core/string/NumberParsing.h"

namespace Orvel::Serialization {

namespace {

template <class... Args>
bool Format(XmlNumberText& out, Args... args) {
  // to_chars writes no terminator, so one byte is held back for the NUL.
  auto [end, ec] = std::to_chars(out.chars, out.chars + sizeof out.chars - 1, args...);
  if (ec != std::errc()) return false;
  *end = 0;
  return true;
}

}  // namespace

bool FormatInt(int value, XmlNumberText& out) {
  return Format(out, value);
}
bool FormatFloat(float value, XmlNumberText& out) {
  // Nine significant digits already identify a float, and 17 a double, so 11 and 20 leave room.
  return Format(out, static_cast<double>(value), std::chars_format::general, 11);
}
bool FormatDouble(double value, XmlNumberText& out) {
  return Format(out, value, std::chars_format::general, 20);
}

bool ParseNumber(const char* text, bool& value) {
  int parsed = 0;
  // "2" is a number but not a bool, so it returns false and value keeps its old content.
  if (Core::ParseLeadingNumber(text, parsed) == 0 || (parsed != 0 && parsed != 1)) return false;
  value = parsed != 0;
  return true;
}
bool ParseNumber(const char* text, int& value) {
  return Core::ParseLeadingNumber(text, value) > 0;
}
bool ParseNumber(const char* text, float& value) {
  return Core::ParseLeadingNumber(text, value) > 0;
}
bool ParseNumber(const char* text, double& value) {
  return Core::ParseLeadingNumber(text, value) > 0;
}

}  // namespace Orvel::Serialization

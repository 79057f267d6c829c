#include "core/xml/XmlNumbers.h"

#include <charconv>
#include <cstring>

namespace Orvel::Serialization {

namespace {

template <class... Args>
bool Format(XmlNumberText& out, Args... args) {
  auto [end, ec] = std::to_chars(out.chars, out.chars + sizeof out.chars - 1, args...);
  if (ec != std::errc()) return false;
  *end = 0;
  return true;
}

// Start of the number: blanks skipped, a leading "+" accepted as stream extraction does.
const char* NumberStart(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  if (*text == '+' && text[1] != '-' && text[1] != '+') ++text;
  return text;
}

template <class T>
bool Parse(const char* text, T& value) {
  if (!text) return false;
  const char* start = NumberStart(text);
  T parsed{};
  auto [end, ec] = std::from_chars(start, start + std::strlen(start), parsed);
  if (ec != std::errc() || end == start) return false;
  value = parsed;
  return true;
}

}  // namespace

bool FormatInt(int value, XmlNumberText& out) {
  return Format(out, value);
}
bool FormatFloat(float value, XmlNumberText& out) {
  return Format(out, static_cast<double>(value), std::chars_format::general, 11);
}
bool FormatDouble(double value, XmlNumberText& out) {
  return Format(out, value, std::chars_format::general, 20);
}

bool ParseNumber(const char* text, bool& value) {
  long parsed = 0;
  if (!Parse(text, parsed) || (parsed != 0 && parsed != 1)) return false;
  value = parsed != 0;
  return true;
}
bool ParseNumber(const char* text, int& value) {
  return Parse(text, value);
}
bool ParseNumber(const char* text, float& value) {
  return Parse(text, value);
}
bool ParseNumber(const char* text, double& value) {
  return Parse(text, value);
}

}  // namespace Orvel::Serialization

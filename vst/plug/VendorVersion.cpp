/*
 * Folds a dotted version text into one integer: the first part counts thousands, and later parts
 * add at a falling decimal weight, scaled by their written width so that leading zeros matter.
 */
#include "vst/plug/VendorVersion.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace OrvelExt::VSTPlugin {

namespace {

// The part's decimal value; false when it is not all digits or too long to mean anything.
bool ReadPart(std::string_view part, int64_t& value, int& leadingZeros, int& digits) {
  if (part.empty() || part.size() > 15) return false;
  leadingZeros = 0;
  while (leadingZeros + 1 < static_cast<int>(part.size()) && part[static_cast<size_t>(leadingZeros)] == '0')
    ++leadingZeros;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (ec != std::errc() || end != part.data() + part.size() || value < 0) return false;
  digits = 1;
  for (int64_t v = value; v >= 10; v /= 10) ++digits;
  return true;
}

}  // namespace

int32_t ParseVendorVersion(const char* text) {
  if (!text || !*text) return 0;
  std::string_view rest(text, std::strlen(text));
  auto next = [&rest]() {
    const size_t dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    return part;
  };
  int64_t value = 0;
  int zeros = 0, digits = 0;
  // A bad first part voids the whole text; the limit keeps value * 1000 plus the fraction within
  // 32 bits.
  if (!ReadPart(next(), value, zeros, digits) || value > 2000000) return 0;
  int64_t result = value * 1000;
  int64_t weight = 100;
  while (!rest.empty() && weight > 0) {
    // A bad later part only ends the reading: "5.1.x" stays 5100.
    if (!ReadPart(next(), value, zeros, digits)) break;
    // The part's first digit takes the current weight and the rest fall below it: "02" gives k = 1
    // and scale 10, adds 100 * 2 / 10 = 20 and leaves weight 1.
    const int k = zeros + digits - 1;
    int64_t scale = 1;
    for (int i = 0; i < k && scale > 0; ++i) scale = scale < 1000000000000000000 / 10 ? scale * 10 : 0;
    if (scale == 0) break;
    result += weight * value / scale;
    weight = weight / 10 / scale;
  }
  return static_cast<int32_t>(result);
}

}  // namespace OrvelExt::VSTPlugin

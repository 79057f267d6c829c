// Feeds outside text to the parameter text conversions: number formats and templates from skins, typed text
// from users and hosts, enumeration lists. Nothing may crash, hang or print past its bound.
#include <cstdint>
#include <cstring>
#include <string>

#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamDataToText.h"
#include "datamodel/objects/NumberFormat.h"
#include "datamodel/objects/ParseParamText.h"

using namespace Orvel::DataModel::Objects;

// Input layout: eight bytes of number, one of flags, one of digits, then two texts parted by the
// first newline. Anything under ten bytes lacks the fixed part and is dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  double value = 0;
  // Copying the raw bytes allows every bit pattern, NaN and infinities included, and needs no
  // alignment.
  std::memcpy(&value, data, sizeof(value));
  const std::uint8_t flags = data[8];
  // Read as signed, so digit counts run from -128 to 127.
  const int digits = static_cast<std::int8_t>(data[9]);
  const std::string rest(reinterpret_cast<const char*>(data + 10), size - 10);
  const std::size_t split = rest.find('\n');
  const std::string first = rest.substr(0, split);
  const std::string second = split == std::string::npos ? std::string() : rest.substr(split + 1);

  const std::string printed = FormatNumber(first.c_str(), value);
  if (printed.size() > static_cast<std::size_t>(kMaxNumberTextLength)) __builtin_trap();
  (void)IsValidNumberFormat(second.c_str());

  double parsed = 0;
  for (int type = 0; type < 5; ++type) (void)ParseParamText(first.c_str(), parsed, type);

  // The same two texts serve in several roles, and the flag bits pick the options. With flags 53
  // (binary 00110101) bits 0 and 2 are on, bit 1 is off, and the upper half passes 3 to the
  // parameter info.
  CParamDataToText converter(first.c_str(), (flags & 1) != 0, second.c_str());
  converter.SetSignificantDigits(digits);
  converter.SetDropTrailingZeros((flags & 2) != 0);
  converter.SetSpaceBeforePrefix((flags & 4) != 0);
  converter.SetParamInfo(CParamInfo(flags >> 4, first.c_str(), second.c_str(), nullptr,
                                    new CEnumToText(second.c_str(), digits), value, -value, value));
  (void)ValueToString(converter, value);
  (void)converter.FromText(first.c_str(), parsed);
  return 0;
}

/*
 * Formats an int in a stack buffer and hands the finished text to the string.
 */
#include "core/serialization/IntToString.h"

#include <charconv>

namespace Orvel::Core {

void IntToString(int value, CCharString& text, bool allowShrink) {
  char digits[16];
  // One byte is held back because to_chars writes no terminator.
  const auto result = std::to_chars(digits, digits + sizeof digits - 1, value);
  if (result.ec != std::errc()) return;  // left unchanged
  *result.ptr = '\0';
  text.Assign(digits, allowShrink);
}

}  // namespace Orvel::Core

#pragma once

// Character classes of the C locale, whatever locale the host process runs in.
namespace Orvel::Core {

inline bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

inline bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace Orvel::Core

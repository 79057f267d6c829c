#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).

#include <cstdint>

namespace Orvel::Core {

// A new[] NUL-terminated text of ((count + 2) / 3) * 4 characters; count 0 gives "".
// Null only when bytes is null with a non-zero count.
char* Base64Encode(const void* bytes, std::uint64_t count);

// A new[] block decoded from text, size set to its byte count (an empty text gives a block of
// size 0). Null, with size untouched, when the text is null, its length is not a multiple of 4,
// or it holds a character outside the alphabet or a misplaced "=".
unsigned char* Base64Decode(const char* text, int& size);

}  // namespace Orvel::Core

#pragma once
// Texts for the host: NUL-terminated, cut to a number of characters without splitting a UTF-8 sequence.
#include <cstddef>

namespace OrvelExt::VSTPlugin {

// Texts of parameters (names, labels, displays).
constexpr size_t kParamTextChars = 23;
constexpr size_t kEffectNameChars = 31;
constexpr size_t kVendorTextChars = 63;

// Writes at most maxChars bytes of text (null reads as "") and the terminating NUL.
void CopyHostText(char* destination, const char* text, size_t maxChars);

}  // namespace OrvelExt::VSTPlugin

#pragma once
// Shortening of labels that do not fit: spaces, punctuation, vowels, doubled and inner letters go
// in a fixed order until the text has the wanted number of bytes. UTF-8 safe: bytes of multi-byte
// characters are never removed, and no cut splits a character.
#include <string>
#include <string_view>

namespace Orvel::Graphics {

class IDrawSurface;

// Texts longer than this are cut (at a character boundary) before they are shortened any further.
constexpr std::size_t kMaxAbbreviatedLength = 1024;

// At most maximum bytes (fewer only where the final cut backs up to a character boundary).
std::string AbbreviateText(std::string_view text, int maximum);

// The text without its last UTF-8 character (a stray continuation byte counts as one).
std::string_view DropLastCharacter(std::string_view text);

// The longest prefix of at most length bytes that ends on a character boundary.
std::string_view CutAtCharacter(std::string_view text, std::size_t length);

// The text as it fits width pixels in the surface's font: cut character by character, or shortened by
// AbbreviateText when abbreviate is true. The text itself when it fits.
std::string FitTextToWidth(IDrawSurface& surface, std::string_view text, int width, bool abbreviate);

// The text as it fits width pixels in the surface's font, cut character by character and ended with an
// ellipsis ("…", spaces before it dropped) when it does not fit whole; empty when not even the ellipsis fits.
std::string FitTextWithEllipsis(IDrawSurface& surface, std::string_view text, int width);

}  // namespace Orvel::Graphics

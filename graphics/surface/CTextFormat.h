#pragma once
// How text is laid out in a rectangle. With kOneLine surfaces lay out one line (a line break is a
// glyph); without it, the text's own lines. A wrap width above 0 with kWordBreak also breaks lines
// between words (inside a word too long for a line) at that width, keeping the text's line breaks.
#include <cstdint>

namespace Orvel::Graphics {

struct CTextFormat {
  enum : std::uint8_t { kOneLine = 1, kWordBreak = 2 };
  // Vertical: 0 top, 2 bottom, anything else centre. Horizontal: 0 left, 2 right, else centre.
  enum { kTop = 0, kVCenter = 1, kBottom = 2 };
  enum { kLeft = 0, kHCenter = 1, kRight = 2 };

  std::uint8_t flags = kOneLine;
  int vAlign = kTop;
  int hAlign = kLeft;
  int wrapWidth = 0;

  bool Wraps() const { return (flags & kWordBreak) != 0 && wrapWidth > 0; }
};

}  // namespace Orvel::Graphics

#pragma once
// Cursor files in the X cursor format, made by the tests that load them: a header, a table of
// contents and square ARGB pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace OrvelTest {

inline void AppendCursorWord(std::string& bytes, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(word >> (8 * i) & 0xFF));
}

// side x side pixels of colour (A << 24 | R << 16 | G << 8 | B), hot spot at (hot, hot). pictureSide,
// when not 0, is the side the picture's header announces instead.
inline std::string MakeCursorFile(std::uint32_t side, std::uint32_t hot, std::uint32_t colour,
                                  std::uint32_t pictureSide = 0) {
  std::string bytes;
  AppendCursorWord(bytes, 0x72756358);  // "Xcur"
  AppendCursorWord(bytes, 16);          // header size
  AppendCursorWord(bytes, 0x10000);     // version
  AppendCursorWord(bytes, 1);           // one entry
  AppendCursorWord(bytes, 0xfffd0002);  // a picture
  AppendCursorWord(bytes, side);        // its nominal size
  AppendCursorWord(bytes, 28);          // where it starts
  AppendCursorWord(bytes, 36);          // picture header size
  AppendCursorWord(bytes, 0xfffd0002);
  AppendCursorWord(bytes, side);
  AppendCursorWord(bytes, 1);  // version
  AppendCursorWord(bytes, pictureSide != 0 ? pictureSide : side);
  AppendCursorWord(bytes, pictureSide != 0 ? pictureSide : side);
  AppendCursorWord(bytes, hot);
  AppendCursorWord(bytes, hot);
  AppendCursorWord(bytes, 0);  // delay
  for (std::uint32_t i = 0; i < side * side; ++i) AppendCursorWord(bytes, colour);
  return bytes;
}

// One side x side picture that every entry of the table points at, an entry per nominal size listed: how a small
// file makes the reader decode the same picture over and over.
inline std::string MakeSharedPictureCursorFile(std::uint32_t side, const std::vector<std::uint32_t>& nominalSizes) {
  std::string bytes;
  AppendCursorWord(bytes, 0x72756358);  // "Xcur"
  AppendCursorWord(bytes, 16);
  AppendCursorWord(bytes, 0x10000);
  AppendCursorWord(bytes, static_cast<std::uint32_t>(nominalSizes.size()));
  const auto picture = static_cast<std::uint32_t>(16 + 12 * nominalSizes.size());
  for (const std::uint32_t nominal : nominalSizes) {
    AppendCursorWord(bytes, 0xfffd0002);
    AppendCursorWord(bytes, nominal);
    AppendCursorWord(bytes, picture);
  }
  AppendCursorWord(bytes, 36);
  AppendCursorWord(bytes, 0xfffd0002);
  AppendCursorWord(bytes, side);
  AppendCursorWord(bytes, 1);
  AppendCursorWord(bytes, side);
  AppendCursorWord(bytes, side);
  AppendCursorWord(bytes, 0);
  AppendCursorWord(bytes, 0);
  AppendCursorWord(bytes, 50);  // delay
  bytes.append(std::size_t{side} * side * 4, '\x80');
  return bytes;
}

}  // namespace OrvelTest

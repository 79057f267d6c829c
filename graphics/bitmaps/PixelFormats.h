#pragma once
// The four pixel layouts of bitmap memory. Rows run top first, each padded to its stride; pixel
// (x, y) lies at row y, column x; multi-byte pixels are little-endian.
//   8 bits:  one grey byte                          stride ((w * 8 + 31) / 32) * 4
//   16 bits: word, red 10-14, green 5-9, blue 0-4   stride (w rounded up to even) * 2
//   24 bits: bytes blue, green, red                 stride ((w * 24 + 31) / 32) * 4
//   32 bits: word A << 24 | R << 16 | G << 8 | B,   stride w * 4
//            colour premultiplied by alpha (cairo's ARGB32 on little-endian)
#include <cstddef>

namespace Orvel::Graphics {

// Format tags of the pixel accessors.
struct CDIB8MonoIterator {
  static constexpr int kBitsPerPixel = 8;
};
struct CDIB16BGRIterator {
  static constexpr int kBitsPerPixel = 16;
};
struct CDIB24BGRIterator {
  static constexpr int kBitsPerPixel = 24;
};
struct CDIB32BGRIterator {
  static constexpr int kBitsPerPixel = 32;
};

namespace PixelFormat {

// Bitmap sizes come from skins: each side 1..kMaxSide, and the pixel memory at most kMaxBytes.
constexpr int kMaxSide = 32767;
constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

// The layout a request for bitsPerPixel gets when the bitmap makes its own memory: 1 gives the
// grey format, 24 the 32-bit one; 0 when there is no such format.
int ForRequest(int bitsPerPixel);
// Row stride in bytes of a layout (8, 16, 24 or 32) for a width of 1..kMaxSide; 0 otherwise.
std::size_t RowBytes(int bitsPerPixel, int width);
// Bytes of pixel memory for the layout and size, 0 when the size is outside the limits above.
std::size_t ImageBytes(int bitsPerPixel, int width, int height);

}  // namespace PixelFormat

}  // namespace Orvel::Graphics

/*
 * Works out strides and sizes in whole numbers, with 0 as the refusal that passes from RowBytes
 * through ImageBytes to the caller.
 */
#include "graphics/bitmaps/PixelFormats.h"

namespace Orvel::Graphics::PixelFormat {

int ForRequest(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
    case 8:
      return 8;
    case 16:
      return 16;
    case 24:
    case 32:
      return 32;
    default:
      return 0;
  }
}

std::size_t RowBytes(int bitsPerPixel, int width) {
  if (width < 1 || width > kMaxSide) return 0;
  const std::size_t w = static_cast<std::size_t>(width);
  switch (bitsPerPixel) {
    case 8:
      // Rounds up to whole 32-bit words: width 5 gives 71 / 32 = 2 words, or 8 bytes.
      return (w * 8 + 31) / 32 * 4;
    case 16:
      return (w + 1) / 2 * 2 * 2;
    case 24:
      return (w * 24 + 31) / 32 * 4;
    case 32:
      return w * 4;
    default:
      return 0;
  }
}

std::size_t ImageBytes(int bitsPerPixel, int width, int height) {
  if (height < 1 || height > kMaxSide) return 0;
  const std::size_t rowBytes = RowBytes(bitsPerPixel, width);
  // At most 131068 x 32767 bytes: below 2^32, so even a 32-bit size_t holds the product.
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
  // The cap itself is allowed: 8192 x 8192 at 32 bits is exactly 268435456 bytes.
  return bytes <= kMaxBytes ? bytes : 0;
}

}  // namespace Orvel::Graphics::PixelFormat

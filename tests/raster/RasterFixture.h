#pragma once
// A bitmap of one layout with its rasterising surface, and raw reads of its pixel values.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"

namespace OrvelTest {

class RasterFixture {
 public:
  // 24 bits exist only over memory from outside (a request for 24 gives 32).
  RasterFixture(int bitsPerPixel, int width = 20, int height = 20)
      : outside(bitsPerPixel == 24 ? static_cast<std::size_t>((width * 3 + 3) / 4 * 4 * height) : 0),
        bitmap(bitsPerPixel == 24 ? Orvel::Graphics::CreateBitmapContextForData(outside.data(), {width, height}, 24)
                                  : Orvel::Graphics::CreateBitmapContext({width, height}, bitsPerPixel)),
        surface(bitmap.CreateSurface()) {}

  // The pixel's value as stored: grey byte, 5-5-5 word, B | G << 8 | R << 16, or the ARGB word.
  std::uint32_t Raw(int x, int y) const {
    const int bytes = bitmap.GetBitsPerPixel() / 8;
    const std::uint8_t* px =
        bitmap.GetBits() + static_cast<std::size_t>(y) * RowBytes() + static_cast<std::size_t>(x) * bytes;
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint32_t{px[i]} << (8 * i);
    return value;
  }
  std::size_t RowBytes() const {
    const int w = bitmap.GetSize().width;
    switch (bitmap.GetBitsPerPixel()) {
      case 8:
        return static_cast<std::size_t>((w + 3) / 4 * 4);
      case 16:
        return static_cast<std::size_t>((w + 1) / 2 * 4);
      case 24:
        return static_cast<std::size_t>((w * 3 + 3) / 4 * 4);
      default:
        return static_cast<std::size_t>(w) * 4;
    }
  }
  // Pixels that are not 0, as a count.
  int InkCount() const {
    int count = 0;
    for (int y = 0; y < bitmap.GetSize().height; ++y) {
      for (int x = 0; x < bitmap.GetSize().width; ++x) count += Raw(x, y) != 0;
    }
    return count;
  }

  std::vector<std::uint8_t> outside;
  Orvel::Graphics::CSharedBitmap bitmap;
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface;
};

}  // namespace OrvelTest

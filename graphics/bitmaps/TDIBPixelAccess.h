#pragma once
// Pixel access over memory in one of the layouts of PixelFormats.h. Bytes are assembled one by one,
// so the little-endian layouts hold on any host and need no alignment.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "graphics/bitmaps/PixelFormats.h"

namespace Orvel::Graphics {

template <class Format>
class TDIBPixelAccess : public IRGBPixelAccess {
 public:
  // The memory is not owned and must outlive the accessor; rowBytes is the layout's stride.
  TDIBPixelAccess(std::uint8_t* bits, int width, int height, std::size_t rowBytes)
      : mBits(bits), mWidth(width), mHeight(height), mRowBytes(rowBytes) {}

  std::uint32_t GetPixel(const Core::C2DPoint& p) const override {
    const std::uint8_t* px = Address(p);
    if constexpr (std::is_same_v<Format, CDIB8MonoIterator>) {
      return PackRGB(px[0], px[0], px[0]);
    } else if constexpr (std::is_same_v<Format, CDIB16BGRIterator>) {
      const unsigned word = px[0] | unsigned{px[1]} << 8;
      return PackRGB(static_cast<std::uint8_t>((word >> 10 & 0x1F) << 3),
                     static_cast<std::uint8_t>((word >> 5 & 0x1F) << 3), static_cast<std::uint8_t>((word & 0x1F) << 3));
    } else {
      // 24 and 32 bits: blue, green, red in the first three bytes (alpha, if any, is ignored).
      return PackRGB(px[2], px[1], px[0]);
    }
  }

  void SetPixel(const Core::C2DPoint& p, const CRGBColor& color) override {
    std::uint8_t* px = Address(p);
    if constexpr (std::is_same_v<Format, CDIB8MonoIterator>) {
      px[0] = static_cast<std::uint8_t>((color.red + 2 * color.green + color.blue) >> 2);
    } else if constexpr (std::is_same_v<Format, CDIB16BGRIterator>) {
      const unsigned word = (color.red >> 3) << 10 | (color.green >> 3) << 5 | (color.blue >> 3);
      px[0] = static_cast<std::uint8_t>(word);
      px[1] = static_cast<std::uint8_t>(word >> 8);
    } else {
      px[0] = color.blue;
      px[1] = color.green;
      px[2] = color.red;
      // 32 bits: the pixel becomes opaque, which keeps the premultiplied colour valid.
      if constexpr (std::is_same_v<Format, CDIB32BGRIterator>) px[3] = 0xFF;
    }
  }

 private:
  static constexpr std::size_t kBytesPerPixel = Format::kBitsPerPixel / 8;

  std::uint8_t* Address(const Core::C2DPoint& p) const {
    assert(p.x >= 0 && p.x < mWidth && p.y >= 0 && p.y < mHeight);
    return mBits + static_cast<std::size_t>(p.y) * mRowBytes + static_cast<std::size_t>(p.x) * kBytesPerPixel;
  }

  std::uint8_t* mBits;
  // Read only by the debug bounds assertion.
  [[maybe_unused]] int mWidth;
  [[maybe_unused]] int mHeight;
  std::size_t mRowBytes;
};

}  // namespace Orvel::Graphics

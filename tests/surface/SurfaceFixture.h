#pragma once
// A drawing surface over a fresh, transparent 32-bit bitmap, and reads of its pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/CairoContext.h"
#include "graphics/surface/DrawSurfaces.h"

namespace OrvelTest {

class SurfaceFixture : public ::testing::Test {
 protected:
  explicit SurfaceFixture(int width = 40, int height = 30)
      : bitmap(Orvel::Core::C2DSize(width, height), 32),
        surface(Orvel::Graphics::CreateDrawSurface(
            Orvel::Graphics::CreateBitmapDrawingContext(bitmap.GetPlatformBitmap()))) {}

  // The pixel word A << 24 | R << 16 | G << 8 | B.
  std::uint32_t Pixel(int x, int y) const {
    std::uint32_t word;
    std::memcpy(&word, bitmap.GetBits() + (static_cast<std::size_t>(y) * Width() + x) * 4, 4);
    return word;
  }
  int Width() const { return bitmap.GetSize().width; }
  int Height() const { return bitmap.GetSize().height; }
  int Channel(int x, int y, int shift) const { return static_cast<int>(Pixel(x, y) >> shift & 0xFF); }

  // The smallest rectangle holding every pixel that is not transparent black; empty for none.
  Orvel::Core::C2DRectangle InkBounds() const {
    int left = Width(), top = Height(), right = -1, bottom = -1;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) {
        if (Pixel(x, y) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
  }
  bool IsBlank() const { return InkBounds().IsEmpty(); }

  // The context still draws: a bad call must never leave cairo in its error state.
  void ExpectContextHealthy() {
    EXPECT_EQ(cairo_status(Orvel::Graphics::GetCairo(surface->GetPlatformContext())), CAIRO_STATUS_SUCCESS);
  }

  Orvel::Graphics::CDIBBitmap bitmap;
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface;
};

}  // namespace OrvelTest

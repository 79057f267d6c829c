// Figures for the drawing surface on a 32-bit bitmap: text of a 16-character label, measuring it,
// filling a 100 x 100 rectangle, drawing a 256 x 256 image opaque and with alpha, and laying a translucent
// 500 x 100 layer of a curve (a line two pixels thick, or bars under it) over the bitmap, the layer drawn again
// each time as a curve's is.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "graphics/fonts/CFont.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/LayerBlending.h"

namespace {

using namespace Orvel::Graphics;
using Orvel::Core::C2DSize;

constexpr const char* kLabel = "Low Cut Freq 1k2";  // 16 characters

// The members are built in the order they are declared, so bitmap exists before surface is created
// on its pixels and is destroyed after it. Swapping the two would create the surface from a bitmap
// not yet constructed.
struct Canvas {
  Canvas()
      : bitmap(C2DSize(512, 512), 32),
        surface(CreateDrawSurface(CreateBitmapDrawingContext(bitmap.GetPlatformBitmap()))) {
    font.SetFaceName("Sans");
    font.SetHeight(16);
    surface->SetFont(font);
    surface->SetPenColor({20, 30, 40});
    surface->SetFillColor({200, 100, 50});
  }
  CDIBBitmap bitmap;
  std::unique_ptr<IAdaptedDrawSurface> surface;
  CFont font;
};

// Red follows x and green follows y, so the picture is not one flat colour. Both stop at 255, the
// largest value the casts to a byte keep. The pixel access is released on return, before the
// caller makes an image from the bitmap.
std::unique_ptr<CDIBBitmap> Picture() {
  auto picture = std::make_unique<CDIBBitmap>(C2DSize(256, 256), 32);
  std::unique_ptr<IRGBPixelAccess> access(picture->CreatePixelAccess());
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      access->SetPixel({x, y}, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 128});
    }
  }
  return picture;
}

void BM_DrawText(benchmark::State& state) {
  Canvas canvas;
  for (auto _ : state) canvas.surface->DrawText(kLabel, {10, 10});
}
BENCHMARK(BM_DrawText);

void BM_GetTextExtent(benchmark::State& state) {
  Canvas canvas;
  for (auto _ : state) benchmark::DoNotOptimize(canvas.surface->GetTextExtent(kLabel));
}
BENCHMARK(BM_GetTextExtent);

void BM_FillRectangle100(benchmark::State& state) {
  Canvas canvas;
  for (auto _ : state) canvas.surface->FillRectangle({10, 10, 100, 100});
}
BENCHMARK(BM_FillRectangle100);

void BM_DrawImage256(benchmark::State& state) {
  Canvas canvas;
  auto picture = Picture();
  std::unique_ptr<IImage> image(picture->CreateImage());
  const bool withAlpha = state.range(0) != 0;
  for (auto _ : state) {
    if (withAlpha) {
      canvas.surface->DrawImageWithAlpha(*image, {0, 0}, {5, 5}, {256, 256}, 128);
    } else {
      canvas.surface->DrawImage(*image, {0, 0}, {5, 5}, {256, 256});
    }
  }
  state.SetLabel(withAlpha ? "alpha 128" : "opaque");
}
BENCHMARK(BM_DrawImage256)->Arg(0)->Arg(1);

void BM_BlendCurveLayer(benchmark::State& state) {
  Canvas canvas;
  constexpr int kWidth = 500;
  constexpr int kHeight = 100;
  const bool bars = state.range(0) != 0;
  CDIBBitmap drawn(C2DSize(kWidth, kHeight), 32);
  // drawn keeps the curve untouched and layer is the working copy, because blending clears the
  // layer it is given.
  CDIBBitmap layer(C2DSize(kWidth, kHeight), 32);
  // Four bytes a pixel, with no padding between rows: both the pixel writes and the one memcpy of
  // the whole bitmap rely on this.
  const auto rowBytes = static_cast<std::size_t>(kWidth) * 4;
  for (int x = 0; x < kWidth; ++x) {
    // The curve jumps from column to column but stays in rows 20 to 79: x = 0 gives 20, x = 1
    // gives 57, x = 2 gives 34. The line's second pixel is therefore in row 80 at the lowest,
    // inside the 100 rows.
    const int top = 20 + (x * 37) % 60;
    for (int y = top; y < (bars ? kHeight : top + 2); ++y)
      reinterpret_cast<std::uint32_t*>(drawn.GetBits() + static_cast<std::size_t>(y) * rowBytes)[x] = 0xC0306080u;
  }
  const Orvel::Core::C2DRectangle part(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    // Without this refill every iteration after the first would blend an empty layer. The copy is
    // inside the timed loop, so the figure includes it.
    std::memcpy(layer.GetBits(), drawn.GetBits(), rowBytes * kHeight);
    benchmark::DoNotOptimize(BlendLayerAndClear(*canvas.surface, layer, part, 153));
  }
  state.SetLabel(bars ? "bars" : "line");
}
BENCHMARK(BM_BlendCurveLayer)->Arg(0)->Arg(1);

}  // namespace

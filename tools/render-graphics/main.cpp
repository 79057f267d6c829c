// render-graphics OUT.png: draws the rasteriser's lines and points (aliased and anti-aliased, also
// into 8 and 16-bit bitmaps), a film strip's frames, linear meter fills, and a tiled and a stretched
// image into one picture and writes it as a PNG to look at. Exit status 2 for bad arguments, 1 when
// the file cannot be written.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/drawers/CImageGraphics.h"
#include "graphics/drawers/CMultiBitmapLinearDrawer.h"
#include "graphics/drawers/ImageDrawers.h"
#include "graphics/surface/IDrawSurface.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel::Graphics;
using Orvel::Core::C2DFloatPoint;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
using Orvel::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;

constexpr int kWidth = 720;
constexpr int kHeight = 360;
constexpr float kPi = 3.14159265f;

// Takes ownership of what CreateImage returns; the result is null if that object is no
// ISharedImage. Painted hands out such an image after its bitmap is gone, so the image must not
// need the CDIBBitmap object any more.
std::unique_ptr<ISharedImage> ImageOf(CDIBBitmap& bitmap) {
  return std::unique_ptr<ISharedImage>(dynamic_cast<ISharedImage*>(bitmap.CreateImage()));
}

// A picture painted pixel by pixel from a colour function.
template <class Color>
std::unique_ptr<ISharedImage> Painted(int w, int h, Color color) {
  CDIBBitmap bitmap(C2DSize(w, h), 32);
  std::unique_ptr<IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels->SetPixel({x, y}, color(x, y));
  }
  return ImageOf(bitmap);
}

// Lines and points of both kinds in the top-left panel.
void DrawStrokes(IDrawSurface& surface) {
  // The translation makes the coordinates below local to the panel; RestoreState at the end takes
  // it back, so the next drawing function starts from the picture's origin.
  surface.SaveState();
  surface.Translate(C2DVector(10, 10));
  surface.SetPenColor({30, 30, 30});
  surface.DrawRectangle({0, 0, 220, 200});
  for (int i = 0; i < 12; ++i) {
    // Steps of 15 degrees from 0 to 165. At i = 6 the aliased line runs from (55, 100) straight up
    // to (55, 10), since y grows downwards and the sine is subtracted.
    const float a = static_cast<float>(i) * kPi / 12.0f;
    surface.SetPenColor({static_cast<std::uint8_t>(20 * i), 60, static_cast<std::uint8_t>(240 - 20 * i)});
    // Aliased fan on the left, anti-aliased on the right.
    surface.DrawLine(C2DPoint(55, 100),
                     C2DPoint(55 + static_cast<int>(50 * std::cos(a)), 100 - static_cast<int>(90 * std::sin(a))));
    // The point type picks the overload: C2DPoint gives the aliased line, C2DFloatPoint the
    // anti-aliased one. Here the ends keep their fractions, while the casts above cut them towards
    // the centre.
    surface.DrawLine(C2DFloatPoint(165.0f, 100.0f),
                     C2DFloatPoint(165.0f + 50.0f * std::cos(a), 100.0f - 90.0f * std::sin(a)));
  }
  std::vector<C2DFloatPoint> wave;
  std::vector<C2DPoint> dots;
  // Yields 101 wave points and, at each x divisible by 8, one of 26 dots lying 12 below the curve.
  for (int x = 0; x <= 200; x += 2) {
    const float y = 150.0f + 25.0f * std::sin(static_cast<float>(x) * 0.06f);
    wave.push_back({10.0f + static_cast<float>(x), y});
    if (x % 8 == 0) dots.push_back({10 + x, static_cast<int>(y) + 12});
  }
  surface.SetPenColor({200, 30, 30});
  surface.DrawPolyline(wave.data(), static_cast<int>(wave.size()));
  surface.SetPenColor({0, 0, 0});
  surface.DrawPoints(dots.data(), static_cast<int>(dots.size()));
  for (int i = 0; i < 20; ++i) {
    // The spacing is 10.1, so each point lies a tenth of a pixel further across the pixel grid
    // than the one before: 15.0, 25.1, 35.2. This shows how points at fractional positions come
    // out.
    surface.DrawPoint(C2DFloatPoint(15.0f + 10.0f * static_cast<float>(i) + 0.1f * static_cast<float>(i), 192.5f));
  }
  surface.RestoreState();
}

// The same fan drawn into an 8-bit and a 16-bit bitmap, shown beside each other.
void DrawOtherLayouts(IDrawSurface& surface) {
  int x = 240;
  for (int bits : {8, 16}) {
    CDIBBitmap bitmap(C2DSize(100, 100), bits);
    std::unique_ptr<IAdaptedDrawSurface> small(bitmap.CreateSurface());
    small->SetFillColor({255, 255, 255});
    small->FillRectangle({0, 0, 100, 100});
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 8.0f;
      small->SetPenColor({200, static_cast<std::uint8_t>(30 * i), 40});
      // The float lines fan out from the centre to the right, down and left; the integer lines
      // below point the opposite way, so the two kinds do not cover each other.
      small->DrawLine(C2DFloatPoint(50.0f, 50.0f),
                      C2DFloatPoint(50.0f + 45.0f * std::cos(a), 50.0f + 45.0f * std::sin(a)));
      small->DrawLine(C2DPoint(50, 50),
                      C2DPoint(50 - static_cast<int>(45 * std::cos(a)), 50 - static_cast<int>(45 * std::sin(a))));
    }
    // The surface is given up before the bitmap is read, so no drawing into it is still open.
    small.reset();
    surface.DrawBitmap(bitmap, C2DPoint(), C2DPoint(x, 10), C2DSize(100, 100));
    x += 110;
  }
}

// Five frames of a knob in a vertical strip, each shown by a film strip drawer.
void DrawFilmStrip(IDrawSurface& surface) {
  constexpr int kFrame = 40;
  constexpr int kFrames = 5;
  CDIBBitmap strip(C2DSize(kFrame, kFrame * kFrames), 32);
  {
    std::unique_ptr<IAdaptedDrawSurface> painter(strip.CreateSurface());
    for (int f = 0; f < kFrames; ++f) {
      painter->SetFillColor({60, 60, 70});
      painter->FillRectangle({4, f * kFrame + 4, kFrame - 8, kFrame - 8});
      // The hand turns clockwise by 67.5 degrees per frame: f = 0 gives 225 degrees (lower left),
      // f = 2 gives 90 (straight up), f = 4 gives -45 (lower right). The cast of f keeps the
      // division by kFrames - 1 in floating point.
      const float a = kPi * (1.25f - 1.5f * static_cast<float>(f) / (kFrames - 1));
      painter->SetPenColor({255, 210, 60});
      painter->DrawLine(
          C2DFloatPoint(20.0f, static_cast<float>(f * kFrame) + 20.0f),
          C2DFloatPoint(20.0f + 14.0f * std::cos(a), static_cast<float>(f * kFrame) + 20.0f - 14.0f * std::sin(a)));
    }
  }
  auto image = ImageOf(strip);
  CMultiFilmStripDrawer drawer;
  drawer.GetCatalog().SetImagesCount(1);
  // The drawer gets a bare pointer; image is declared before it and so outlives it. The slot count
  // is set before the slot is filled, and UpdateSize follows once image and frame count are in
  // place.
  drawer.GetCatalog().SetImage(0, image.get(), nullptr);
  drawer.SetFramesCount(kFrames);
  drawer.UpdateSize();
  for (int f = 0; f < kFrames; ++f) {
    drawer.SetFrame(f);
    surface.SaveState();
    surface.Translate(C2DVector(240 + f * 48, 130));
    drawer.Draw(surface, nullptr);
    surface.RestoreState();
  }
}

// Vertical and horizontal meters at several positions, with margins.
void DrawLinearFills(IDrawSurface& surface) {
  auto vEmpty = Painted(20, 120, [](int, int y) { return CRGBColor{40, 40, static_cast<std::uint8_t>(80 + y)}; });
  auto vFull = Painted(20, 120, [](int, int y) {
    return CRGBColor{static_cast<std::uint8_t>(255 - y), static_cast<std::uint8_t>(100 + y), 40};
  });
  auto hEmpty = Painted(200, 16, [](int x, int) { return CRGBColor{50, 50, static_cast<std::uint8_t>(60 + x / 2)}; });
  // 55 + x reaches 254 at x = 199; in an image more than 201 wide the red would wrap round to 0.
  auto hFull = Painted(200, 16, [](int x, int) { return CRGBColor{static_cast<std::uint8_t>(55 + x), 200, 60}; });
  const float positions[] = {0.0f, 0.25f, 0.5f, 0.8f, 1.0f};
  CMultiBitmapLinearDrawer drawer;
  drawer.GetFirstCatalog().SetImagesCount(1);
  drawer.GetSecondCatalog().SetImagesCount(1);
  // The margins stay set for both orientations: 108 of the 120 pixels lie between them in the
  // upright meters, 188 of 200 in the level ones.
  drawer.SetMarginBefore(6);
  drawer.SetMarginAfter(6);
  drawer.GetFirstCatalog().SetImage(0, vEmpty.get(), nullptr);
  drawer.GetSecondCatalog().SetImage(0, vFull.get(), nullptr);
  drawer.UpdateSize();
  for (int i = 0; i < 5; ++i) {
    drawer.SetPosition(positions[i]);
    surface.SaveState();
    surface.Translate(C2DVector(10 + i * 30, 230));
    drawer.Draw(surface, nullptr);
    surface.RestoreState();
  }
  // The same drawer is turned and both slots get new images, so UpdateSize has to run again: the
  // images go from 20 x 120 to 200 x 16.
  drawer.SetHorizontal(true);
  drawer.GetFirstCatalog().SetImage(0, hEmpty.get(), nullptr);
  drawer.GetSecondCatalog().SetImage(0, hFull.get(), nullptr);
  drawer.UpdateSize();
  for (int i = 0; i < 5; ++i) {
    drawer.SetPosition(positions[i]);
    drawer.SetReverse(i == 4);
    surface.SaveState();
    surface.Translate(C2DVector(170, 230 + i * 24));
    drawer.Draw(surface, nullptr);
    surface.RestoreState();
  }
}

// A small checker tiled over a panel, and a 4 x 4 picture stretched over another.
void DrawTiledAndStretched(IDrawSurface& surface) {
  auto checker = Painted(16, 12, [](int x, int y) {
    // Squares of 8 x 6, two by two per tile, so the pattern runs on across tile borders: (0, 0)
    // and (8, 6) are dark, (8, 0) is light.
    const bool dark = (x / 8 + y / 6) % 2 == 0;
    return dark ? CRGBColor{90, 120, 160} : CRGBColor{230, 230, 210};
  });
  CImageGraphics tiled;
  tiled.SetImage(checker.get(), nullptr);
  tiled.SetDrawMode(CImageGraphics::kTiled);
  // Neither 150 / 16 nor 110 / 12 is whole, so the area cannot be filled with complete tiles
  // alone.
  tiled.SetSize({150, 110});
  surface.SaveState();
  surface.Translate(C2DVector(400, 230));
  tiled.Draw(surface, nullptr);
  surface.RestoreState();

  auto corners = Painted(4, 4, [](int x, int y) {
    return CRGBColor{static_cast<std::uint8_t>(x * 80), static_cast<std::uint8_t>(y * 80),
                     static_cast<std::uint8_t>(255 - x * 40)};
  });
  CImageGraphics stretched;
  stretched.SetImage(corners.get(), nullptr);
  stretched.SetDrawMode(CImageGraphics::kStretched);
  // Scales each source pixel to 37.5 x 27.5, large enough to see how the colours pass into each
  // other.
  stretched.SetSize({150, 110});
  surface.SaveState();
  surface.Translate(C2DVector(560, 230));
  stretched.Draw(surface, nullptr);
  surface.RestoreState();
}

}  // namespace

constexpr char kUsage[] = "usage: render-graphics OUT.png\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
  std::unique_ptr<IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  surface->SetFillColor({250, 250, 245});
  surface->FillRectangle({0, 0, kWidth, kHeight});
  // Each function draws in its own area and leaves the translation as it found it, so their order
  // does not matter. The background has to come before them because it covers the whole picture.
  DrawStrokes(*surface);
  DrawOtherLayouts(*surface);
  DrawFilmStrip(*surface);
  DrawLinearFills(*surface);
  DrawTiledAndStretched(*surface);
  surface.reset();
  if (!Orvel::Tools::WriteBitmapPng(bitmap, argv[1], "render-graphics")) {
    return 1;
  }
  return 0;
}

/*
 * Draws through a surface onto small bitmaps and reads the pixels back to check shapes, images,
 * clips, translation, saved state and the ownership of contexts. The fixture's tests share one 40
 * x 30 bitmap of 32 bits, where a pixel of 0 means that nothing was drawn, so a test that draws in
 * several rounds clears it in between. Colours are set before the shapes that use them, and clips
 * count in the translation current when they are set. Several tests with extreme or unbalanced
 * calls end by checking the context, because an error in a cairo context is lasting and silences
 * later drawing.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "graphics/images/PlatformImage.h"
#include "graphics/surface/CDrawSurface.h"
#include "graphics/surface/CairoAccess.h"
#include "tests/bitmaps/GeometryPrinters.h"
#include "tests/surface/SurfaceFixture.h"

namespace {

using namespace Orvel::Graphics;
using Orvel::Core::C2DFloatPoint;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;

using DrawSurface = OrvelTest::SurfaceFixture;

constexpr CRGBColor kRed{255, 0, 0};
constexpr CRGBColor kBlue{0, 0, 255};

// An opaque bitmap whose pixel (x, y) has red x * 20 and green y * 20.
std::unique_ptr<CDIBBitmap> Gradient(int width, int height) {
  auto bitmap = std::make_unique<CDIBBitmap>(C2DSize(width, height), 32);
  std::unique_ptr<IRGBPixelAccess> access(bitmap->CreatePixelAccess());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Steps of 20 fit a byte up to coordinate 12 (240); 13 would give 260 and wrap to 4. The
      // constant blue keeps pixel (0, 0) from being plain black.
      access->SetPixel({x, y}, {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), 7});
    }
  }
  return bitmap;
}

// The same colour as a 32-bit word, alpha in the top byte, then red, green and blue: (2, 1) gives
// 0xFF281407.
std::uint32_t GradientWord(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>(x * 20) << 16 | static_cast<std::uint32_t>(y * 20) << 8 | 7u;
}

TEST_F(DrawSurface, RectangleOutlineCoversExactlyTheBorderPixels) {
  surface->SetPenColor(kRed);
  // Position, then size: columns 2 to 2 + 4 - 1 = 5 and rows 3 to 3 + 5 - 1 = 7. The loop visits
  // the whole bitmap, so ink spilling beside the border fails as surely as a gap in it.
  surface->DrawRectangle({2, 3, 4, 5});
  for (int y = 0; y < Height(); ++y) {
    for (int x = 0; x < Width(); ++x) {
      const bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 7;
      const bool border = inside && (x == 2 || x == 5 || y == 3 || y == 7);
      EXPECT_EQ(Pixel(x, y) != 0, border) << x << "," << y;
      if (border) {
        EXPECT_EQ(Pixel(x, y) & 0x0000FFFF, 0u) << "only red ink";
      }
    }
  }
}

// The colours are set first so that anything drawn by mistake would show.
TEST_F(DrawSurface, EmptyShapesDrawNothing) {
  surface->SetPenColor(kRed);
  surface->SetFillColor(kRed);
  surface->DrawRectangle({2, 3, 0, 5});
  surface->DrawRectangle({2, 3, 4, -1});
  surface->FillRectangle({2, 3, 4, 0});
  const C2DPoint one[] = {{5, 5}};
  surface->DrawPolyline(one, 1);
  surface->DrawPolyline(static_cast<const C2DPoint*>(nullptr), 3);
  surface->DrawPoints(one, 0);
  // Comparisons with NaN are false, so a range check that only rejects values too small or too
  // large would let it through to cairo.
  const float nan = std::nanf("");
  surface->DrawLine(C2DFloatPoint(nan, 1.0f), C2DFloatPoint(5.0f, 5.0f));
  surface->DrawPoint(C2DFloatPoint(2.0f, INFINITY));
  EXPECT_TRUE(IsBlank());
  ExpectContextHealthy();
}

TEST_F(DrawSurface, PolylineAndPointsDrawTheirSegments) {
  surface->SetPenColor(kRed);
  const C2DPoint points[] = {{1, 1}, {10, 1}, {10, 8}};
  surface->DrawPolyline(points, 3);
  EXPECT_EQ(Pixel(5, 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(10, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(5, 5), 0u);

  const C2DFloatPoint dots[] = {{20.0f, 20.0f}, {25.0f, 22.0f}};
  surface->DrawPoints(dots, 2);
  EXPECT_NE(Pixel(20, 20), 0u);
  EXPECT_NE(Pixel(25, 22), 0u);
  // The straight line between the two dots passes y 20.8 at x 22, so ink here would mean that the
  // points had been joined.
  EXPECT_EQ(Pixel(22, 21), 0u);
}

TEST_F(DrawSurface, PointListsDrawWhatSinglePointsDraw) {
  const C2DPoint points[] = {{3, 3}, {10, 4}, {20, 20}};
  const C2DFloatPoint floats[] = {{3.25f, 13.0f}, {10.5f, 14.0f}, {20.0f, 25.75f}};
  surface->SetPenColor(kRed);
  surface->DrawPoints(points, 3);
  surface->DrawPoints(floats, 3);
  // A copy of the whole buffer, needed because the next line wipes the pixels it is compared with.
  std::vector<std::uint8_t> together(bitmap.GetBits(), bitmap.GetBits() + 40 * 30 * 4);
  bitmap.Clear();
  for (const C2DPoint& p : points) surface->DrawPoint(p);
  for (const C2DFloatPoint& p : floats) surface->DrawPoint(p);
  EXPECT_EQ(std::vector<std::uint8_t>(bitmap.GetBits(), bitmap.GetBits() + 40 * 30 * 4), together);
  // Without these two checks a pair of blank drawings would pass as equal.
  EXPECT_NE(Pixel(3, 3), 0u);
  EXPECT_NE(Pixel(10, 4), 0u);
}

TEST_F(DrawSurface, FillIsExact) {
  surface->SetFillColor({10, 20, 30});
  surface->FillRectangle({3, 4, 5, 6});
  // The bounds rule out ink outside the rectangle, the loop checks each pixel within: 10, 20, 30
  // are 0A, 14, 1E in the word.
  EXPECT_EQ(InkBounds(), C2DRectangle(3, 4, 5, 6));
  for (int y = 4; y < 10; ++y) {
    for (int x = 3; x < 8; ++x) EXPECT_EQ(Pixel(x, y), 0xFF0A141Eu);
  }
}

TEST_F(DrawSurface, OpaqueImagePartIsCopiedExactly) {
  auto source = Gradient(8, 8);
  std::unique_ptr<IImage> image(source->CreateImage());
  // Source corner, destination corner, size: the pixel at (5, 6) must show the source's (2, 1).
  surface->DrawImage(*image, {2, 1}, {5, 6}, {3, 4});
  EXPECT_EQ(InkBounds(), C2DRectangle(5, 6, 3, 4));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(5 + x, 6 + y), GradientWord(2 + x, 1 + y));
  }
  // The bitmap form draws the same pixels.
  surface->DrawBitmap(*source, {0, 0}, {20, 10}, {8, 8});
  EXPECT_EQ(Pixel(27, 17), GradientWord(7, 7));
  EXPECT_EQ(Pixel(20, 10), GradientWord(0, 0));
}

// A picture known to be opaque is copied straight into the pixels where it can be: the same pixels as the composed
// draw of a picture not known to be, whose every pixel is opaque all the same.
TEST(OpaqueImageCopy, SamePixelsAsTheComposedDraw) {
  // Each row is drawn twice, and the two results are compared. In the row of nested clips the
  // shift (-2, 4) turns the clips into (-2, 4, 12, 12) and (3, 7, 20, 4), which meet in columns 3
  // to 9 and rows 7 to 10. The picture lands on columns 1 to 7 and rows 5 to 12, so columns 3 to 7
  // of rows 7 to 10 change.
  const struct {
    const char* name;
    C2DVector shift;
    std::vector<C2DRectangle> clips;  // each after the shift
    C2DPoint source;
    C2DPoint destination;
    C2DSize size;
    // The clips as one clip of their union, set on the cairo context by a drawer that has it, around the draw.
    bool drawerClip = false;
  } rows[] = {
      {"whole", {0, 0}, {}, {0, 0}, {3, 2}, {8, 8}},
      {"a part, shifted", {5, 3}, {}, {2, 1}, {4, 6}, {5, 6}},
      {"clipped", {0, 0}, {{4, 5, 3, 9}}, {0, 0}, {2, 2}, {8, 8}},
      {"nested clips, shifted", {-2, 4}, {{0, 0, 12, 12}, {5, 3, 20, 4}}, {1, 0}, {3, 1}, {7, 8}},
      {"over the target's edges", {0, 0}, {}, {0, 0}, {-3, 26}, {8, 8}},
      {"a clip beyond the target", {30, 0}, {{0, -5, 40, 50}}, {0, 0}, {5, 2}, {8, 8}},
      {"outside the clip", {0, 0}, {{20, 20, 4, 4}}, {0, 0}, {0, 0}, {8, 8}},
      {"a part reaching outside the picture", {0, 0}, {}, {4, 0}, {0, 0}, {8, 8}},
      {"a drawer's clip of two rectangles", {1, 1}, {{2, 2, 3, 8}, {7, 0, 2, 8}}, {0, 0}, {0, 0}, {8, 8}, true},
      {"a drawer's clip of one rectangle", {0, 0}, {{3, 1, 2, 5}}, {0, 0}, {1, 0}, {8, 8}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CDIBBitmap copied(C2DSize(40, 30), 32);
    CDIBBitmap composed(C2DSize(40, 30), 32);
    auto known = Gradient(8, 8);
    auto unknown = Gradient(8, 8);
    std::unique_ptr<IImage> knownImage(known->CreateImage());
    std::unique_ptr<IImage> unknownImage(unknown->CreateImage());
    MarkPlatformImageOpaque(knownImage->GetPlatformImage());
    // Were the second picture marked as well, both draws could take the same path and the
    // comparison would prove nothing.
    ASSERT_FALSE(IsPlatformImageOpaque(unknownImage->GetPlatformImage()));
    for (auto [target, image] : {std::pair{&copied, knownImage.get()}, std::pair{&composed, unknownImage.get()}}) {
      std::unique_ptr<IAdaptedDrawSurface> surface(target->CreateSurface());
      surface->SetFillColor({90, 60, 30});
      // Painted before the shift and the clips, which would move or cut it. Over this ground a
      // pixel wrongly written or wrongly left out differs between the two targets.
      surface->FillRectangle({0, 0, 40, 30});
      surface->Translate(row.shift);
      cairo_t* cairo = row.drawerClip ? GetCairoContext(surface->GetPlatformContext()) : nullptr;
      if (cairo != nullptr) {
        // Rectangles gathered in one path and clipped once give their union, while successive
        // ClipToRect calls give the intersection, which is empty for the two separate rectangles
        // of the table. The save and restore pair takes this clip off again after the draw.
        cairo_save(cairo);
        for (const C2DRectangle& clip : row.clips) cairo_rectangle(cairo, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cairo);
      } else {
        for (const C2DRectangle& clip : row.clips) surface->ClipToRect(clip);
      }
      surface->DrawImage(*image, row.source, row.destination, row.size);
      if (cairo != nullptr) cairo_restore(cairo);
    }
    const std::size_t bytes = 40 * 30 * 4;
    // All 4800 bytes are compared, so the ground around the picture counts too.
    EXPECT_EQ(std::memcmp(copied.GetBits(), composed.GetBits(), bytes), 0);
  }
}

TEST_F(DrawSurface, AlphaFormsBlendWithinOne) {
  surface->SetFillColor({0, 0, 0});
  surface->FillRectangle({0, 0, 40, 30});
  CDIBBitmap white(C2DSize(4, 4), 32);
  std::unique_ptr<IRGBPixelAccess> access(white.CreatePixelAccess());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) access->SetPixel({x, y}, {255, 255, 255});
  }
  std::unique_ptr<IImage> image(white.CreateImage());
  surface->DrawImageWithAlpha(*image, {0, 0}, {1, 1}, {4, 4}, 128);
  surface->DrawBitmapWithAlpha(white, {0, 0}, {10, 1}, {4, 4}, 64);
  // White over black leaves the alpha itself in each colour channel: 255 * 128 / 255 = 128, and 64
  // likewise. The tolerance of one allows for rounding.
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR(Channel(2, 2, shift), 128, 1);
    EXPECT_NEAR(Channel(11, 2, shift), 64, 1);
  }
  EXPECT_EQ(Channel(2, 2, 24), 255);
  // The first picture covers columns 1 to 4 and the second 10 to 13, so column 6 must still be the
  // black ground.
  EXPECT_EQ(Pixel(6, 2), 0xFF000000u);
}

TEST_F(DrawSurface, StretchRepeatsTheEdgesInsteadOfFading) {
  // A 1 x 2 bitmap, red over blue, stretched over 10 x 10.
  CDIBBitmap sample(C2DSize(1, 2), 32);
  std::unique_ptr<IRGBPixelAccess> access(sample.CreatePixelAccess());
  access->SetPixel({0, 0}, kRed);
  access->SetPixel({0, 1}, kBlue);
  surface->StretchBitmap(sample, {0, 0, 1, 2}, {5, 5, 10, 10});
  EXPECT_EQ(InkBounds(), C2DRectangle(5, 5, 10, 10));
  // A smoothing filter that reads past the picture's edge would mix in transparent pixels there,
  // and alpha would drop below 255 along the border.
  for (int y = 5; y < 15; ++y) {
    for (int x = 5; x < 15; ++x) EXPECT_EQ(Channel(x, y, 24), 255) << x << "," << y;
  }
  // The centre of row 5 maps to source row 0.5 * 2 / 10 = 0.1, above the red pixel's centre at
  // 0.5, so there is nothing to blend with and the red is pure. Row 14 maps to 1.9, below the blue
  // centre at 1.5.
  EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(14, 14), 0xFF0000FFu);
  // The other name of the same operation.
  surface->DrawBitmap(sample, C2DRectangle(0, 1, 1, 1), C2DRectangle(20, 0, 3, 3));
  EXPECT_EQ(Pixel(22, 2), 0xFF0000FFu);
}

TEST_F(DrawSurface, DegenerateImageCallsDrawNothing) {
  auto source = Gradient(8, 8);
  std::unique_ptr<IImage> image(source->CreateImage());
  CDIBBitmap empty(C2DSize(0, 0), 32);
  // A bitmap without width gives no image at all, so the empty case is tested below through the
  // bitmap calls.
  std::unique_ptr<IImage> emptyImage(CDIBBitmap(C2DSize(0, 5), 32).CreateImage());
  EXPECT_EQ(emptyImage, nullptr);

  surface->DrawImage(*image, {0, 0}, {1, 1}, {0, 4});
  // The source corner (20, 20) lies wholly outside the 8 x 8 picture, as does (100, 100) in the
  // stretch below, so no part is left to draw.
  surface->DrawImage(*image, {20, 20}, {1, 1}, {4, 4});
  surface->StretchImage(*image, {0, 0, 0, 8}, {0, 0, 10, 10});
  surface->StretchImage(*image, {0, 0, 8, 8}, {0, 0, 10, 0});
  surface->StretchImage(*image, {0, 0, 8, 8}, {0, 0, -10, 10});
  surface->StretchImage(*image, {100, 100, 8, 8}, {0, 0, 10, 10});
  surface->DrawBitmap(empty, {0, 0}, {0, 0}, {4, 4});
  surface->StretchBitmap(empty, {0, 0, 4, 4}, {0, 0, 4, 4});
  // Destination plus size exceeds a 32-bit int here, so the far edge can't be computed in that
  // type.
  surface->DrawImage(*image, {0, 0}, {INT32_MAX - 2, INT32_MAX - 2}, {INT32_MAX, INT32_MAX});
  EXPECT_TRUE(IsBlank());
  ExpectContextHealthy();
}

TEST_F(DrawSurface, FarAwayShapesNeverWrapOntoTheTarget) {
  // cairo's fixed-point coordinates end near 8 million pixels; nothing out there may land here.
  auto source = Gradient(8, 8);
  std::unique_ptr<IImage> image(source->CreateImage());
  surface->SetPenColor(kRed);
  surface->SetFillColor(kRed);
  // In 24 bits of whole pixels this left edge would wrap to -6 and the rectangle would show in
  // columns 0 to 3; INT32_MIN below would wrap to exactly 0.
  surface->FillRectangle({INT32_MAX - 5, 0, 10, 10});
  // Starts inside cairo's range and ends outside it: 8388600 + 10 passes 8388608, which is 2 to
  // the 23rd.
  surface->FillRectangle({8388600, 0, 10, 10});
  surface->FillRectangle({INT32_MIN, 0, 10, 10});
  surface->DrawLine(C2DPoint(INT32_MAX - 5, 5), C2DPoint(INT32_MAX, 5));
  // Straddles 16777216, 2 to the 24th: wrapped, it would run from -16 to 14 and cross the target.
  surface->DrawRectangle({16777200, 2, 30, 4});
  surface->DrawImage(*image, {0, 0}, {8388600, 0}, {8, 8});
  surface->StretchImage(*image, {0, 0, 8, 8}, {INT32_MAX - 100, 0, 100, 20});
  EXPECT_TRUE(IsBlank());

  // Shapes that do reach the target draw their visible part.
  surface->DrawLine(C2DPoint(-2000000000, 5), C2DPoint(2000000000, 5));
  EXPECT_EQ(InkBounds(), C2DRectangle(0, 5, 40, 1));
  bitmap.Clear();
  surface->ClipToRect({0, 0, INT32_MAX, INT32_MAX});
  // Ends at INT32_MIN + INT32_MAX = -1, just short of the target, so it adds no ink. The next one
  // ends at -1000000000 + 1000000005 = 5 and fills columns 0 to 4.
  surface->FillRectangle({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
  surface->FillRectangle({-1000000000, 0, 1000000005, 5});
  EXPECT_EQ(InkBounds(), C2DRectangle(0, 0, 5, 5));
  ExpectContextHealthy();
}

TEST_F(DrawSurface, APartReachingOutsideTheImageIsScaledToTheSize) {
  auto source = Gradient(8, 8);
  std::unique_ptr<IImage> image(source->CreateImage());
  // Only (4, 0, 4, 8) of the image exists; it fills the whole 8 x 8 destination.
  surface->DrawImage(*image, {4, 0}, {0, 0}, {8, 8});
  EXPECT_EQ(InkBounds(), C2DRectangle(0, 0, 8, 8));
  // Four source columns spread over eight, two for each, while the rows keep their scale. The
  // corners therefore show the first and last existing columns, 4 and 7.
  EXPECT_EQ(Pixel(0, 0), GradientWord(4, 0));
  EXPECT_EQ(Pixel(7, 7), GradientWord(7, 7));
}

TEST_F(DrawSurface, PenAndFillColoursFollowTheStateStack) {
  // The colours are read back through the concrete class.
  auto* draw = dynamic_cast<CDrawSurface*>(surface.get());
  ASSERT_NE(draw, nullptr);
  surface->SetPenColor(kRed);
  surface->SetFillColor(kRed);
  surface->SaveState();
  surface->SetPenColor(kBlue);
  surface->SetFillColor(kBlue);
  surface->RestoreState();
  EXPECT_EQ(draw->GetPenColor(), kRed);
  EXPECT_EQ(draw->GetFillColor(), kRed);
  // Nothing saved: the colours stay, and the context is not broken by the extra restore.
  surface->SetPenColor(kBlue);
  // A cairo_restore without its cairo_save would put the context into an error state, so this call
  // must not simply be passed on.
  surface->RestoreState();
  EXPECT_EQ(draw->GetPenColor(), kBlue);
  ExpectContextHealthy();
}

TEST_F(DrawSurface, TranslationAndClip) {
  surface->SaveState();
  surface->Translate(C2DVector(3, 4));
  // A bitmap's surface reports the translation itself, in pixels.
  EXPECT_EQ(surface->GetOrigin(), C2DVector(3, 4));
  // Given in translated coordinates: (0, 0, 5, 5) stands at (3, 4, 5, 5) on the bitmap, and
  // GetClipRect answers in the translated ones.
  surface->ClipToRect({0, 0, 5, 5});
  EXPECT_EQ(surface->GetClipRect(), C2DRectangle(0, 0, 5, 5));
  surface->SetFillColor(kRed);
  surface->FillRectangle({-10, -10, 100, 100});
  EXPECT_EQ(InkBounds(), C2DRectangle(3, 4, 5, 5));
  surface->RestoreState();
  EXPECT_EQ(surface->GetOrigin(), C2DVector(0, 0));
  EXPECT_EQ(surface->GetClipRect(), C2DRectangle(0, 0, 40, 30));
  surface->Translate(C2DPoint(1, 2));
  EXPECT_EQ(surface->GetOrigin(), C2DVector(1, 2));

  // Other contexts' surfaces report minus the translation.
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cairo = cairo_create(target);
  std::unique_ptr<IAdaptedDrawSurface> window(CreateDrawSurface(CreateCairoContext(cairo)));
  // Drops only this test's references; the surface goes on using the context, which relies on
  // CreateCairoContext having taken one of its own.
  cairo_destroy(cairo);
  cairo_surface_destroy(target);
  window->Translate(C2DVector(3, 4));
  EXPECT_EQ(window->GetOrigin(), C2DVector(-3, -4));
}

// Clips only narrow: a rectangle holding the clip, in another translation too, leaves it, one that cuts it cuts it.
TEST_F(DrawSurface, NestedClipsKeepTheNarrowest) {
  // In the row a pixel short, the shift (2, 1) puts the inner clip at (5, 5, 9, 20), which cuts
  // one column off (5, 5, 10, 10). In the row with three sides held, the clip ends at row 12 and
  // leaves 7 rows of 10.
  const struct {
    const char* name;
    C2DVector shift;
    C2DRectangle inner;  // after the shift
    C2DRectangle ink;
  } rows[] = {
      {"the same rectangle", {0, 0}, {5, 5, 10, 10}, {5, 5, 10, 10}},
      {"a wider one", {0, 0}, {0, 0, 40, 30}, {5, 5, 10, 10}},
      {"a wider one, shifted", {3, 2}, {-3, -2, 20, 20}, {5, 5, 10, 10}},
      {"one that holds three sides", {0, 0}, {0, 0, 40, 12}, {5, 5, 10, 7}},
      {"one a pixel short, shifted", {2, 1}, {3, 4, 9, 20}, {5, 5, 9, 10}},
      {"one outside", {0, 0}, {20, 20, 5, 5}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bitmap.Clear();
    // The outer save guards the first clip, the inner one the shift and the second clip; both must
    // be undone, or the next row would start with a narrowed clip.
    surface->SaveState();
    surface->ClipToRect({5, 5, 10, 10});
    surface->SaveState();
    surface->Translate(row.shift);
    surface->ClipToRect(row.inner);
    surface->SetFillColor(kRed);
    // Larger than the bitmap under each shift of the table, so the ink shows the clip alone.
    surface->FillRectangle({-50, -50, 100, 100});
    EXPECT_EQ(InkBounds(), row.ink);
    surface->RestoreState();
    surface->RestoreState();
    EXPECT_EQ(surface->GetClipRect(), C2DRectangle(0, 0, 40, 30));
  }
}

TEST_F(DrawSurface, BitmapOfABitmapContextOnly) {
  IBitmap* first = surface->GetBitmap();
  ASSERT_NE(first, nullptr);
  // Asking again gives the same object, and its bits are the fixture's own pixels, not a copy.
  EXPECT_EQ(surface->GetBitmap(), first);
  EXPECT_EQ(first->GetBits(), bitmap.GetBits());
  EXPECT_EQ(first->GetSize(), C2DSize(40, 30));

  // A context over some other cairo target (a window's) has no bitmap.
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cairo = cairo_create(target);
  std::unique_ptr<IAdaptedDrawSurface> window(CreateDrawSurface(CreateCairoContext(cairo)));
  cairo_destroy(cairo);
  cairo_surface_destroy(target);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetBitmap(), nullptr);
  EXPECT_EQ(CreateDrawSurface(nullptr), nullptr);
}

TEST_F(DrawSurface, NothingIsDrawnAfterDetaching) {
  // Asked for once before detaching, so that the null expected afterwards also covers a surface
  // that has already handed out its bitmap.
  surface->GetBitmap();
  // Ownership of the context passes to the test here, and on to the new surface below.
  PlatformContext* context = surface->DetachPlatformContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(surface->GetPlatformContext(), nullptr);
  EXPECT_EQ(surface->GetBitmap(), nullptr);
  auto source = Gradient(2, 2);
  surface->SetFillColor(kRed);
  surface->FillRectangle({0, 0, 10, 10});
  surface->DrawRectangle({0, 0, 10, 10});
  surface->DrawBitmap(*source, {0, 0}, {0, 0}, {2, 2});
  surface->Translate(C2DVector(1, 1));
  surface->ClipToRect({0, 0, 1, 1});
  surface->SaveState();
  surface->RestoreState();
  EXPECT_EQ(surface->GetClipRect(), C2DRectangle());
  EXPECT_EQ(surface->GetOrigin(), C2DVector());
  EXPECT_TRUE(IsBlank());
  surface.reset();
  // The context still belongs to us, and still draws.
  std::unique_ptr<IAdaptedDrawSurface> again(CreateDrawSurface(context));
  again->SetFillColor(kRed);
  again->FillRectangle({0, 0, 1, 1});
  // Also shows that the calls made after detaching did not reach the context: with the translation
  // by (1, 1) in force, the fill would have missed this pixel.
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
}

TEST(DrawingContext, EveryLayoutIsDrawable) {
  for (int bits : {8, 16}) {
    CDIBBitmap bitmap(C2DSize(4, 4), bits);
    PlatformContext* context = CreateBitmapDrawingContext(bitmap.GetPlatformBitmap());
    EXPECT_NE(context, nullptr) << bits;
    // No surface has taken this context over, so it is released by hand; the one made further down
    // goes to a surface.
    ReleasePlatformContext(context);
  }
  CDIBBitmap empty(C2DSize(0, 4), 32);
  EXPECT_EQ(CreateBitmapDrawingContext(empty.GetPlatformBitmap()), nullptr);
  EXPECT_EQ(CreateBitmapDrawingContext(nullptr), nullptr);
  // The context keeps its bitmap's pixels alive.
  auto bitmap = std::make_unique<CDIBBitmap>(C2DSize(4, 4), 32);
  PlatformContext* context = CreateBitmapDrawingContext(bitmap->GetPlatformBitmap());
  bitmap.reset();
  std::unique_ptr<IAdaptedDrawSurface> surface(CreateDrawSurface(context));
  // Writes into the pixels after their bitmap object is gone, which is valid only while the
  // context holds them.
  surface->FillRectangle({0, 0, 4, 4});
  EXPECT_EQ(surface->GetBitmap()->GetSize(), C2DSize(4, 4));
}

}  // namespace

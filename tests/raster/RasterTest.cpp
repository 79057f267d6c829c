// Exact pixels of the rasterising surface in every layout.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/raster/CBitmapSurface.h"
#include "graphics/surface/PlatformContext.h"
#include "tests/raster/RasterFixture.h"

namespace {

using Orvel::Core::C2DFloatPoint;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
using Orvel::Graphics::CRGBColor;
using OrvelTest::RasterFixture;

// Pairs a bit depth with the raw values that Raw() must read back for the two pens, so one test
// body can check every layout.
struct Layout {
  int bits;
  // What an aliased white pen and an aliased (40, 80, 120) pen store.
  std::uint32_t white;
  std::uint32_t color;
};

constexpr CRGBColor kWhite{255, 255, 255};
constexpr CRGBColor kColor{40, 80, 120};

// For the (40, 80, 120) pen, grey is (40 + 2 * 80 + 120) >> 2 = 80. The 16-bit word holds the
// fields 5, 10 and 15, which is 0x154F. The 32-bit word also carries alpha 0xFF on top.
const Layout kLayouts[] = {
    {8, 0xFF, (40 + 160 + 120) >> 2},
    {16, 0x7FFF, (40 >> 3) << 10 | (80 >> 3) << 5 | (120 >> 3)},
    {24, 0xFFFFFF, 120 | 80 << 8 | 40 << 16},
    {32, 0xFFFFFFFF, 0xFF000000u | 40 << 16 | 80 << 8 | 120},
};

class RasterLayout : public ::testing::TestWithParam<Layout> {
 protected:
  // GoogleTest builds a new fixture object for each test and sets the parameter first, so
  // GetParam() is valid here and the ink of one test cannot reach the next.
  RasterFixture f{GetParam().bits};
};

TEST_P(RasterLayout, AliasedLineWritesThePenValueFromEndToEnd) {
  f.surface->SetPenColor(kColor);
  f.surface->DrawLine(C2DPoint(0, 5), C2DPoint(9, 5));
  // Both ends belong to the line, so x = 0 to 9 makes ten pixels. The ink count then shows that no
  // other row was touched.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(f.Raw(x, 5), x <= 9 ? GetParam().color : 0u) << x;
  EXPECT_EQ(f.InkCount(), 10);
}

TEST_P(RasterLayout, WhitePenAndPoint) {
  f.surface->SetPenColor(kWhite);
  f.surface->DrawPoint(C2DPoint(3, 4));
  EXPECT_EQ(f.Raw(3, 4), GetParam().white);
  EXPECT_EQ(f.InkCount(), 1);
}

TEST_P(RasterLayout, AntialiasedLineOnAPixelRowHasExactInterior) {
  f.surface->SetPenColor(kColor);
  f.surface->DrawLine(C2DFloatPoint(0.0f, 5.0f), C2DFloatPoint(9.0f, 5.0f));
  // The values in the end columns 0 and 9 are left open; the exact pen value is required from 1 to
  // 8. A line lying right on row 5 must put nothing into rows 4 and 6.
  for (int x = 1; x <= 8; ++x) EXPECT_EQ(f.Raw(x, 5), GetParam().color) << x;
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(f.Raw(x, 4), 0u);
    EXPECT_EQ(f.Raw(x, 6), 0u);
  }
}

TEST_P(RasterLayout, TranslationMovesPoints) {
  f.surface->SetPenColor(kWhite);
  f.surface->Translate(C2DVector(10, 10));
  f.surface->DrawPoint(C2DPoint(0, 0));
  // (0, 0) lands on (10, 10) after the translation, and the ink count of 1 shows that nothing was
  // also drawn at the untranslated place.
  EXPECT_EQ(f.Raw(10, 10), GetParam().white);
  EXPECT_EQ(f.InkCount(), 1);
}

TEST_P(RasterLayout, ClipCutsLinesAtItsEdgesInclusive) {
  f.surface->SetPenColor(kWhite);
  // The clip covers columns and rows 0 to 4, so five of the diagonal's ten pixels remain.
  f.surface->ClipToRect({0, 0, 5, 5});
  f.surface->DrawLine(C2DPoint(0, 0), C2DPoint(9, 9));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.Raw(i, i), GetParam().white) << i;
  EXPECT_EQ(f.InkCount(), 5);
  // Both ends left of the clip: nothing.
  f.surface->DrawLine(C2DPoint(-9, 1), C2DPoint(-1, 3));
  EXPECT_EQ(f.InkCount(), 5);
}

TEST_P(RasterLayout, NothingAfterDetaching) {
  // From here the test holds the context and must release it itself, after the last draw and read.
  Orvel::Graphics::PlatformContext* context = f.surface->DetachPlatformContext();
  f.surface->SetPenColor(kWhite);
  f.surface->DrawLine(C2DPoint(0, 5), C2DPoint(9, 5));
  f.surface->DrawLine(C2DFloatPoint(0.0f, 5.0f), C2DFloatPoint(9.0f, 5.0f));
  f.surface->DrawPoint(C2DPoint(1, 1));
  f.surface->DrawPoint(C2DFloatPoint(2.5f, 2.5f));
  // The integer and float overloads of lines and points must all do nothing once the context is
  // gone.
  EXPECT_EQ(f.InkCount(), 0);
  Orvel::Graphics::ReleasePlatformContext(context);
}

TEST_P(RasterLayout, CairoOperationsReachThePixelsAndKeepTheRest) {
  // A rasterised pixel survives a cairo fill elsewhere, and the fill lands in the layout.
  f.surface->SetPenColor(kColor);
  f.surface->DrawPoint(C2DPoint(1, 1));
  f.surface->SetFillColor(kColor);
  // The fill covers x 5 to 7 and y 5 to 6, six pixels, and the point drawn earlier makes seven.
  // The point comes first so that the fill has something to preserve.
  f.surface->FillRectangle({5, 5, 3, 2});
  EXPECT_EQ(f.Raw(1, 1), GetParam().color);
  EXPECT_EQ(f.Raw(5, 5), GetParam().color);
  EXPECT_EQ(f.Raw(7, 6), GetParam().color);
  EXPECT_EQ(f.InkCount(), 7);
}

// The suffix, such as "16bit", must be unique and alphanumeric for GoogleTest; the differing bit
// depths give that.
INSTANTIATE_TEST_SUITE_P(Layouts, RasterLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::to_string(info.param.bits) + "bit"; });

TEST(Raster, AntialiasedLineBetweenRowsSplitsTheCoverage) {
  RasterFixture f(32);
  f.surface->SetPenColor(kWhite);
  f.surface->DrawLine(C2DFloatPoint(0.0f, 5.5f), C2DFloatPoint(9.0f, 5.5f));
  // Over transparent black the alpha byte is the coverage.
  for (int x = 1; x <= 8; ++x) {
    // y = 5.5 lies halfway between the rows, so the pen splits into 128 above and 127 below, 255
    // together.
    EXPECT_EQ(f.Raw(x, 5) >> 24, 128u) << x;
    EXPECT_EQ(f.Raw(x, 6) >> 24, 127u) << x;
  }
  // Steep lines split between columns the same way, drawn upwards or downwards.
  f.surface->DrawLine(C2DFloatPoint(12.5f, 19.0f), C2DFloatPoint(12.5f, 10.0f));
  // The end rows 10 and 19 are left out. This line stands clear of the first one, which ends at
  // column 9, so the coverages do not add up.
  for (int y = 11; y <= 18; ++y) {
    EXPECT_EQ(f.Raw(12, y) >> 24, 128u) << y;
    EXPECT_EQ(f.Raw(13, y) >> 24, 127u) << y;
  }
}

TEST(Raster, AntialiasedDiagonalKeepsItsCoverageAcrossEachColumn) {
  RasterFixture f(32);
  f.surface->SetPenColor(kWhite);
  f.surface->DrawLine(C2DFloatPoint(2.0f, 3.25f), C2DFloatPoint(14.0f, 9.25f));
  // Interior columns share the pen between two rows: f and 255 - f.
  for (int x = 3; x <= 13; ++x) {
    // The line rises half a row per column: at x = 3 it is at y = 3.75 and shares its coverage
    // between rows 3 and 4. The sum must stay 255 whatever the fraction is.
    unsigned column = 0;
    int rows = 0;
    for (int y = 0; y < 20; ++y) {
      column += f.Raw(x, y) >> 24;
      rows += f.Raw(x, y) != 0;
    }
    EXPECT_EQ(column, 255u) << x;
    EXPECT_LE(rows, 2) << x;
  }
  // The line ends at column 14, so the column after it must stay empty.
  EXPECT_EQ(f.Raw(15, 9), 0u);
}

TEST(Raster, AntialiasedPoints) {
  RasterFixture f(32);
  f.surface->SetPenColor(kWhite);
  f.surface->DrawPoint(C2DFloatPoint(3.5f, 4.5f));
  for (const C2DPoint& p : {C2DPoint(3, 4), C2DPoint(4, 4), C2DPoint(3, 5), C2DPoint(4, 5)}) {
    // A point midway between four pixels gives each a quarter of the intensity, rounded down to
    // 63, so the four add up to 252 and not 255.
    EXPECT_EQ(f.Raw(p.x, p.y) >> 24, 63u) << p.x << "," << p.y;
  }
  EXPECT_EQ(f.InkCount(), 4);
  // Whole intensity on one pixel: white over transparent black gives (254, 254, 254, 255).
  f.surface->DrawPoint(C2DFloatPoint(10.0f, 12.0f));
  EXPECT_EQ(f.Raw(10, 12), 0xFFFEFEFEu);
  // The clip's edge rows and columns get nothing.
  f.surface->DrawPoint(C2DFloatPoint(0.0f, 8.0f));
  f.surface->DrawPoint(C2DFloatPoint(19.0f, 8.0f));
  // Four pixels from the first point and one from the second; the points in columns 0 and 19 of
  // the 20-wide bitmap add none.
  EXPECT_EQ(f.InkCount(), 5);
}

TEST(Raster, BlendsPerLayout) {
  // Coverage 63 of a white pen over a pixel that is not black, each layout's fixed-point steps.
  struct Case {
    int bits;
    std::uint32_t before;
    std::uint32_t after;
  };
  // 155 * 63 = 9765, and >> 8 gives 38, so 100 becomes 138 (0x8A). In 16 bits 15 * 63 >> 8 = 3
  // takes each field from 16 to 19. In 32 bits the alpha becomes 63 + 96 = 159 (0x9F), while the
  // colour bytes again go from 100 to 138.
  const Case cases[] = {
      // 100 + (155 * 63 >> 8)
      {8, 100, 138},
      // each 5-bit field 16 + ((31 - 16) * 63 >> 8)
      {16, 16 << 10 | 16 << 5 | 16, 19 << 10 | 19 << 5 | 19},
      {24, 0x646464, 0x8A8A8A},
      // premultiplied: alpha 63 + ((255 - 63) * 128 >> 8)
      {32, 0x80646464, 0x9F8A8A8A},
  };
  for (const Case& c : cases) {
    RasterFixture f(c.bits, 8, 8);
    // The old value is written straight into pixel (3, 3), lowest byte first, which is the order
    // Raw() reads it back in.
    std::uint8_t* px = f.bitmap.GetBits() + 3 * f.RowBytes() + 3 * (c.bits / 8);
    for (int i = 0; i < c.bits / 8; ++i) px[i] = static_cast<std::uint8_t>(c.before >> (8 * i));
    f.surface->SetPenColor(kWhite);
    f.surface->DrawPoint(C2DFloatPoint(3.5f, 3.5f));
    EXPECT_EQ(f.Raw(3, 3), c.after) << c.bits;
  }
}

TEST(Raster, RectangleOutlineIsFourAliasedLines) {
  RasterFixture f(8);
  f.surface->SetPenColor(kWhite);
  // Width 4 and height 5 from (2, 3) put the far edges at x = 5 and y = 7, inside the rectangle
  // and not one past it.
  f.surface->DrawRectangle({2, 3, 4, 5});
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool border = x >= 2 && x <= 5 && y >= 3 && y <= 7 && (x == 2 || x == 5 || y == 3 || y == 7);
      EXPECT_EQ(f.Raw(x, y), border ? 0xFFu : 0u) << x << "," << y;
    }
  }
}

TEST(Raster, GreyFromCairoIsLuminanceOverBlack) {
  RasterFixture f(8, 4, 4);
  f.surface->SetFillColor({255, 0, 0});
  f.surface->FillRectangle({0, 0, 1, 1});
  f.surface->SetFillColor({0, 102, 0});
  f.surface->FillRectangle({1, 0, 1, 1});
  // The weights are (R + 2G + B) >> 2, as for the pen: 255 >> 2 = 63 for the red, and 204 >> 2 =
  // 51 for the green of 102.
  EXPECT_EQ(f.Raw(0, 0), 63u);
  EXPECT_EQ(f.Raw(1, 0), 51u);
}

TEST(Raster, SurfacesForEveryContext) {
  EXPECT_EQ(Orvel::Graphics::CreateBitmapSurface(nullptr), nullptr);
  Orvel::Graphics::CDIBBitmap empty(C2DSize(0, 0), 32);
  EXPECT_EQ(empty.CreateSurface(), nullptr);
  // The surface keeps the pixels alive beyond the bitmap object.
  auto bitmap = std::make_unique<Orvel::Graphics::CDIBBitmap>(C2DSize(4, 4), 16);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap->CreateSurface());
  // The surface is used after its bitmap is destroyed, so it must hold on to the pixels by itself.
  bitmap.reset();
  surface->SetPenColor(kWhite);
  surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 3));
  ASSERT_NE(surface->GetBitmap(), nullptr);
  EXPECT_EQ(surface->GetBitmap()->GetSize(), C2DSize(4, 4));
}

}  // namespace

// A part of a picture drawn again under a clip shows what the whole drawn without one shows: lines that cross
// the clip's edges are not cut there, so a window's damaged part painted again leaves no seam.
TEST(Raster, LinesCrossingTheClipGiveInsideItThePixelsOfAnUnclippedDraw) {
  // real selects the float overloads; otherwise the ends are drawn as integer points.
  struct Case {
    const char* name;
    C2DFloatPoint from, to;
    bool real;
  };
  const Case cases[] = {
      {"shallow", {-3.3f, 2.7f}, {27.6f, 15.2f}, true},
      {"steep", {4.4f, -6.1f}, {13.8f, 29.3f}, true},
      {"column", {9.0f, -4.6f}, {9.0f, 25.2f}, true},
      {"column between pixels", {6.37f, 1.2f}, {6.37f, 18.6f}, true},
      {"aliased", {-5, 3}, {26, 17}, false},
      {"aliased steep", {3, -7}, {12, 30}, false},
  };
  // A block, a full-width strip, a full-height strip and a single pixel, so lines enter and leave
  // through different edges.
  const C2DRectangle clips[] = {{5, 5, 8, 8}, {0, 7, 20, 3}, {7, 0, 4, 20}, {11, 12, 1, 1}};
  for (const Case& c : cases) {
    for (const C2DRectangle& clip : clips) {
      SCOPED_TRACE(c.name);
      RasterFixture whole(32);
      RasterFixture part(32);
      for (RasterFixture* f : {&whole, &part}) {
        f->surface->SetPenColor({200, 150, 100});
        // The two fixtures differ in nothing but this clip.
        if (f == &part) f->surface->ClipToRect(clip);
        if (c.real) {
          // Vertical ones go through the row drawer, as bars do.
          const C2DFloatPoint ends[] = {c.from, c.to};
          // The 1 counts lines, not points: one line takes both entries of ends.
          if (c.from.x == c.to.x)
            f->surface->DrawLines(ends, 1);
          else
            f->surface->DrawLine(c.from, c.to);
        } else {
          // The aliased cases have whole coordinates, so the casts lose nothing.
          f->surface->DrawLine(C2DPoint(static_cast<int>(c.from.x), static_cast<int>(c.from.y)),
                               C2DPoint(static_cast<int>(c.to.x), static_cast<int>(c.to.y)));
        }
      }
      int differences = 0;
      // Pixels outside the clip are not compared, since the unclipped drawing has ink there. Right
      // and bottom are exclusive.
      for (int y = clip.y; y < clip.GetBottom(); ++y)
        for (int x = clip.x; x < clip.GetRight(); ++x) differences += whole.Raw(x, y) != part.Raw(x, y);
      EXPECT_EQ(differences, 0) << clip.x << "," << clip.y << " " << clip.width << "x" << clip.height;
    }
  }
}

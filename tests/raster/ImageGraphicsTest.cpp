// One image drawn as is, tiled or stretched.
#include <gtest/gtest.h>

#include "graphics/drawers/CImageGraphics.h"
#include "graphics/region/CSimple2DRegion.h"
#include "tests/raster/RasterFixture.h"
#include "tests/raster/RecordingSurface.h"

namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::CImageGraphics;
using Orvel::Graphics::CSimple2DRegion;
using OrvelTest::DrawCall;
using OrvelTest::MakeImage;
using OrvelTest::RecordingSurface;

TEST(ImageGraphics, TiledPiecesCoverExactlyTheArea) {
  auto image = MakeImage(30, 20);
  CImageGraphics drawer;
  drawer.SetImage(image.get(), nullptr);
  drawer.SetDrawMode(CImageGraphics::kTiled);
  drawer.SetSize({200, 200});
  RecordingSurface surface;
  // The region spans columns 45 to 94 and rows 10 to 34. With tiles of 30 by 20 it starts 45 - 30
  // = 15 columns and 10 rows into a tile, so the first piece is the 15 by 10 rest of that tile.
  const CSimple2DRegion region(C2DRectangle(45, 10, 50, 25));
  drawer.Draw(surface, &region);
  const C2DRectangle sources[] = {{15, 10, 15, 10}, {0, 10, 30, 10}, {0, 10, 5, 10},
                                  {15, 0, 15, 15},  {0, 0, 30, 15},  {0, 0, 5, 15}};
  // Pieces come row by row, left to right: columns break at 60 and 90, the rows at 20.
  const C2DPoint destinations[] = {{45, 10}, {60, 10}, {90, 10}, {45, 20}, {60, 20}, {90, 20}};
  ASSERT_EQ(surface.calls.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(surface.calls[i].kind, DrawCall::kImage);
    EXPECT_EQ(surface.calls[i].source, sources[i]) << i;
    EXPECT_EQ(surface.calls[i].destination.GetOrigin(), destinations[i]) << i;
  }
  // Hits repeat with the tiles.
  EXPECT_TRUE(drawer.HitTest({61, 45}));
  // The repetition does not extend hits beyond the drawer's left edge.
  EXPECT_FALSE(drawer.HitTest({-1, 5}));
}

TEST(ImageGraphics, TilesLeftOfTheDrawerStayAligned) {
  auto image = MakeImage(30, 20);
  CImageGraphics drawer;
  drawer.SetImage(image.get(), nullptr);
  drawer.SetDrawMode(CImageGraphics::kTiled);
  RecordingSurface surface;
  // Column -5 must map to source column -5 + 30 = 25. The plain C++ remainder of -5 by 30 is -5,
  // which would lie outside the image, so the tile origin has to be rounded down. No size is set,
  // so the region alone decides what is painted.
  const CSimple2DRegion region(C2DRectangle(-5, 0, 10, 5));
  drawer.Draw(surface, &region);
  ASSERT_EQ(surface.calls.size(), 2u);
  EXPECT_EQ(surface.calls[0].source, C2DRectangle(25, 0, 5, 5));
  EXPECT_EQ(surface.calls[0].destination, C2DRectangle(-5, 0, 5, 5));
  EXPECT_EQ(surface.calls[1].source, C2DRectangle(0, 0, 5, 5));
  EXPECT_EQ(surface.calls[1].destination, C2DRectangle(0, 0, 5, 5));
}

TEST(ImageGraphics, TilingVisitsOnlyWhatTheSurfaceShows) {
  auto dot = MakeImage(1, 1);
  CImageGraphics drawer;
  drawer.SetImage(dot.get(), nullptr);
  drawer.SetDrawMode(CImageGraphics::kTiled);
  drawer.SetSize({40000, 40000});
  RecordingSurface surface;
  // The full area would take 40000 * 40000 = 1.6 billion one-pixel tiles; the clip of 3 by 2
  // leaves six. Without limiting the loop to the clip, this test would hardly finish.
  surface.clip = {100, 100, 3, 2};
  drawer.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 6u);
  EXPECT_EQ(surface.calls[0].destination, C2DRectangle(100, 100, 1, 1));
  EXPECT_EQ(surface.calls[5].destination, C2DRectangle(102, 101, 1, 1));
}

TEST(ImageGraphics, NormalModeDrawsTheAreaOfTheAnchoredImage) {
  auto image = MakeImage(30, 20);
  CImageGraphics drawer;
  RecordingSurface surface;
  drawer.SetSize({50, 50});
  drawer.Draw(surface, nullptr);
  EXPECT_TRUE(surface.calls.empty()) << "no image yet";
  EXPECT_TRUE(drawer.IsTransparent());
  drawer.SetImage(image.get(), nullptr);
  EXPECT_FALSE(drawer.IsTransparent());
  drawer.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  // The area is 50 by 50 but the image is drawn at its own size, so the source stops at 30 by 20
  // and the rest of the area stays unpainted.
  EXPECT_EQ(surface.calls[0].source, C2DRectangle(0, 0, 30, 20));
  EXPECT_EQ(surface.calls[0].destination.GetOrigin(), C2DPoint(0, 0));
  drawer.FitToImage();
  EXPECT_EQ(drawer.GetSize(), C2DSize(30, 20));
}

// The cache is rendered from the image once per resize: later changes of the image's pixels show
// only after the next resize.
TEST(ImageGraphics, StretchCacheIsRenderedOncePerResize) {
  CDIBBitmap source({2, 2}, 32);
  // Kept for the whole test, so the same pixels can be repainted after the image and the cache
  // have been made.
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(source.CreatePixelAccess());
  auto paint = [&](Orvel::Graphics::CRGBColor color) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) pixels->SetPixel({x, y}, color);
    }
  };
  paint({255, 0, 0});
  std::unique_ptr<Orvel::Graphics::ISharedImage> image(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(source.CreateImage()));
  CImageGraphics drawer;
  drawer.SetImage(image.get(), nullptr);
  drawer.SetDrawMode(CImageGraphics::kStretched);
  drawer.SetSize({8, 6});
  OrvelTest::RasterFixture target(32, 10, 10);
  drawer.Draw(*target.surface, nullptr);
  // The last pixel of the 8 by 6 area is opaque red, and the column just right of it is untouched.
  EXPECT_EQ(target.Raw(7, 5), 0xFFFF0000u);
  EXPECT_EQ(target.Raw(8, 5), 0u);

  paint({0, 0, 255});
  drawer.Draw(*target.surface, nullptr);
  EXPECT_EQ(target.Raw(3, 3), 0xFFFF0000u) << "not rendered again without a change";
  // One more column is enough to count as a resize, so the cache is rendered again from the pixels
  // that are blue by now. Column 8, outside before, is covered this time.
  drawer.SetSize({9, 6});
  drawer.Draw(*target.surface, nullptr);
  EXPECT_EQ(target.Raw(3, 3), 0xFF0000FFu);
  EXPECT_EQ(target.Raw(8, 5), 0xFF0000FFu);
  // Stretched without a mask, the image is hit everywhere, even far outside the 9 by 6 area.
  EXPECT_TRUE(drawer.HitTest({-50, 500}));
}

TEST(ImageGraphics, StretchedDrawersWithoutPixelsDrawNothing) {
  auto image = MakeImage(3, 3);
  CImageGraphics drawer;
  drawer.SetAlphaImage(image.get(), nullptr, 255);
  drawer.SetDrawMode(CImageGraphics::kStretched);
  RecordingSurface surface;
  // The first size has no columns. At four bytes a pixel the others would need 6.4 and 3.6 billion
  // bytes, both above INT32_MAX. In each case drawing must quietly do nothing, while hits still
  // succeed.
  for (const C2DSize size : {C2DSize(0, 10), C2DSize(40000, 40000), C2DSize(30000, 30000)}) {
    drawer.SetSize(size);
    drawer.Draw(surface, nullptr);
    EXPECT_TRUE(drawer.HitTest({1, 1}));
  }
  EXPECT_TRUE(surface.calls.empty());
  // After the refused sizes an ordinary one must work again, so a failed cache may not stick. The
  // stretched result goes out as a bitmap with alpha, even though the alpha given is 255.
  drawer.SetSize({4, 4});
  drawer.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].kind, DrawCall::kBitmapWithAlpha);
}

}  // namespace

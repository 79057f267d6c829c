// Image catalogs: entries, partial draws, transparency and mask hit tests.
#include <gtest/gtest.h>

#include "graphics/catalogs/CImageCatalog.h"
#include "tests/raster/RecordingSurface.h"

namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::CDynamicImageCatalog;
using Orvel::Graphics::CRGBColor;
using OrvelTest::DrawCall;
using OrvelTest::MakeImage;
using OrvelTest::RecordingSurface;

// For the greys the threshold 0.2 lies at 0.2·255 = 51: 50 misses and 51 hits, so a pixel right at
// the threshold counts. The green pixel shows that the mean of the channels is not what is
// compared, as 102 / 3 = 34 would miss.
TEST(Catalog, MaskLuminanceAboveTheThresholdHits) {
  auto image = MakeImage(4, 2);
  CDIBBitmap mask({4, 2}, 32);
  {
    // The access object is released at the end of this block, before the catalog gets the mask.
    // Only row 0 is painted; row 1 stays black for the last check.
    std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(mask.CreatePixelAccess());
    const CRGBColor row[] = {{50, 50, 50}, {51, 51, 51}, {0, 102, 0}, {204, 0, 0}};
    for (int x = 0; x < 4; ++x) pixels->SetPixel({x, 0}, row[x]);
  }
  CDynamicImageCatalog catalog(1);
  catalog.SetImage(0, image.get(), &mask);
  const bool expected[] = {false, true, true, true};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(catalog.HitTest(0, {x, 0}, {}, 0.2f), expected[x]) << x;
  // Relative to the origin; outside the mask nothing hits.
  EXPECT_TRUE(catalog.HitTest(0, {11, 20}, {10, 20}, 0.2f));
  // The mask is 4 wide, so x = 4 is the first column outside.
  EXPECT_FALSE(catalog.HitTest(0, {4, 0}, {}, 0.2f));
  EXPECT_FALSE(catalog.HitTest(0, {-1, 0}, {}, 0.2f));
  EXPECT_FALSE(catalog.HitTest(0, {1, 1}, {}, 0.2f));  // black mask pixel
}

TEST(Catalog, WithoutMaskTheImageBoundsHit) {
  auto image = MakeImage(4, 3);
  CDynamicImageCatalog catalog(2);
  catalog.SetImage(0, image.get(), nullptr);
  EXPECT_TRUE(catalog.HitTest(0, {3, 2}, {}, 0.2f));
  EXPECT_FALSE(catalog.HitTest(0, {4, 2}, {}, 0.2f));
  // The distance does not fit in 32 bits. Wrapped around, INT32_MIN - INT32_MAX would be 1, a
  // point inside the image, and would count as a hit.
  EXPECT_FALSE(catalog.HitTest(0, {INT32_MIN, 0}, {INT32_MAX, 0}, 0.2f));
  // Entry 1 exists but has no image; index 2 is past the end. Both miss.
  EXPECT_FALSE(catalog.HitTest(1, {0, 0}, {}, 0.2f));
  EXPECT_FALSE(catalog.HitTest(2, {0, 0}, {}, 0.2f));
}

TEST(Catalog, DrawPartKeepsTheDestinationWhenTheSourceIsCut) {
  auto image = MakeImage(40, 40);
  CDynamicImageCatalog catalog(2);
  catalog.SetImage(0, image.get(), nullptr);
  catalog.SetAlphaImage(1, image.get(), nullptr, 100);
  RecordingSurface surface;
  // The part starts 10 columns left of the image and is cut to 0..40. The destination stays at x =
  // 7 and is not moved to 17 by the cut.
  catalog.Draw(0, surface, {-10, 0, 50, 50}, {7, 8});
  // From 30 to 80 only 30 to 40 lies on the image, so 10 by 10 pixels remain.
  catalog.Draw(1, surface, {30, 30, 50, 50}, {0, 0});
  catalog.Draw(1, surface, {40, 0, 5, 5}, {0, 0});  // misses the image
  // An index past the end draws nothing, so two calls are recorded in all.
  catalog.Draw(2, surface, {0, 0, 5, 5}, {0, 0});
  ASSERT_EQ(surface.calls.size(), 2u);
  EXPECT_EQ(surface.calls[0].kind, DrawCall::kImage);
  EXPECT_EQ(surface.calls[0].source, C2DRectangle(0, 0, 40, 40));
  EXPECT_EQ(surface.calls[0].destination, C2DRectangle(7, 8, 40, 40));
  EXPECT_EQ(surface.calls[1].kind, DrawCall::kImageWithAlpha);
  EXPECT_EQ(surface.calls[1].source, C2DRectangle(30, 30, 10, 10));
  EXPECT_EQ(surface.calls[1].alpha, 100);
}

TEST(Catalog, ImagesCountShrinksAndGrows) {
  auto image = MakeImage(2, 2);
  CDynamicImageCatalog catalog(3);
  for (int i = 0; i < 3; ++i) catalog.SetImage(i, image.get(), nullptr);
  // One reference for each of the three entries and one for the test itself.
  EXPECT_EQ(image->GetReferenceCount(), 4);
  catalog.SetImagesCount(1);
  EXPECT_EQ(image->GetReferenceCount(), 2);
  // Growing keeps entry 0 and adds empty entries, which count as transparent.
  catalog.SetImagesCount(4);
  EXPECT_EQ(catalog.GetImagesCount(), 4);
  EXPECT_EQ(catalog.GetImageSize(0), C2DSize(2, 2));
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(catalog.GetImage(i), nullptr);
    EXPECT_TRUE(catalog.IsTransparent(i));
  }
  // An index outside 0..3 is ignored and takes no reference.
  catalog.SetImage(4, image.get(), nullptr);
  catalog.SetImage(-1, image.get(), nullptr);
  EXPECT_EQ(image->GetReferenceCount(), 2);
  // A negative count is taken as 0, which releases the last entry and leaves just the test's
  // reference.
  catalog.SetImagesCount(-3);
  EXPECT_EQ(catalog.GetImagesCount(), 0);
  EXPECT_EQ(image->GetReferenceCount(), 1);
}

TEST(Catalog, TransparencyAndSameImage) {
  auto image = MakeImage(2, 2);
  auto other = MakeImage(2, 2);
  CDynamicImageCatalog catalog(4);
  catalog.SetImage(0, image.get(), nullptr);
  catalog.SetAlphaImage(1, image.get(), nullptr, 255);
  catalog.SetImage(2, other.get(), nullptr);
  EXPECT_FALSE(catalog.IsTransparent(0));
  // An entry set with an alpha counts as transparent even at 255. So do an empty entry and an
  // index past the end.
  EXPECT_TRUE(catalog.IsTransparent(1));
  EXPECT_TRUE(catalog.IsTransparent(3));
  EXPECT_TRUE(catalog.IsTransparent(9));
  EXPECT_TRUE(catalog.IsSameImage(0, 1));
  EXPECT_FALSE(catalog.IsSameImage(0, 2));
  EXPECT_FALSE(catalog.IsSameImage(0, 3));
  // An empty entry is not the same image as anything, itself included.
  EXPECT_FALSE(catalog.IsSameImage(3, 3));
  EXPECT_FALSE(catalog.IsSameImage(0, 4));
}

TEST(Catalog, ZeroSizeImagesDrawAndHitNothing) {
  CDynamicImageCatalog catalog(1);
  auto none = MakeImage(0, 0);
  EXPECT_EQ(none, nullptr);
  // The pointer is null here, so the entry stays empty, with size 0 by 0.
  catalog.SetImage(0, none.get(), nullptr);
  RecordingSurface surface;
  catalog.Draw(0, surface, {0, 0, 10, 10}, {0, 0});
  EXPECT_TRUE(surface.calls.empty());
  EXPECT_FALSE(catalog.HitTest(0, {0, 0}, {}, 0.2f));
  EXPECT_EQ(catalog.GetImageSize(0), C2DSize());
}

}  // namespace

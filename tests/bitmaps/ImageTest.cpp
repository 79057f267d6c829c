/*
 * Tests how images relate to the bitmaps they are made from. An image of a 32-bit bitmap shares
 * its pixels and counts as one more user of them, while other formats are converted into an opaque
 * 32-bit copy. The tests follow the reference counts through sharing and destruction and read the
 * image's bytes through its cairo surface. The last one makes images straight from a context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/images/CImage.h"
#include "graphics/images/CairoImage.h"
#include "tests/bitmaps/GeometryPrinters.h"

namespace {

using Orvel::Core::C2DSize;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::IBitmap;
using Orvel::Graphics::IImage;
using Orvel::Graphics::IRGBPixelAccess;
using Orvel::Graphics::ISharedBitmap;
using Orvel::Graphics::ISharedImage;
using Orvel::Graphics::PackRGB;

// Bytes blue, green, red, alpha of an image pixel, as cairo reads them when it paints the image.
std::array<std::uint8_t, 4> ImagePixel(const IImage& image, int x, int y) {
  cairo_surface_t* surface = Orvel::Graphics::ToCairoSurface(image.GetPlatformImage());
  // Needed before the surface's memory is read directly, as drawing may still be pending.
  cairo_surface_flush(surface);
  const std::uint8_t* px = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + 4 * x;
  return {px[0], px[1], px[2], px[3]};
}

void SetPixel(IBitmap& bitmap, int x, int y, Orvel::Graphics::CRGBColor color) {
  std::unique_ptr<IRGBPixelAccess>(bitmap.CreatePixelAccess())->SetPixel({x, y}, color);
}

TEST(Image, SharesTheBitmapMemoryAndOutlivesIt) {
  auto bitmap = std::make_unique<CDIBBitmap>(C2DSize(3, 2), 32);
  std::unique_ptr<IImage> image(bitmap->CreateImage());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetSize(), C2DSize(3, 2));
  EXPECT_EQ(image->GetBitsPerPixel(), 32);
  // The bitmap and the image each count once; the share below makes three, and dropping the
  // original brings it back to two.
  EXPECT_EQ(bitmap->GetReferenceCount(), 2);

  std::unique_ptr<ISharedBitmap> share(bitmap->Share());
  bitmap.reset();
  EXPECT_EQ(share->GetReferenceCount(), 2);
  // Written after the image was made, through another bitmap on the same pixels.
  SetPixel(*share, 2, 1, {10, 20, 30});
  EXPECT_EQ(ImagePixel(*image, 2, 1), (std::array<std::uint8_t, 4>{30, 20, 10, 255}));

  share.reset();
  // The last bitmap is gone; the memory lives on for the image.
  EXPECT_EQ(ImagePixel(*image, 2, 1), (std::array<std::uint8_t, 4>{30, 20, 10, 255}));
  // Pixels never written keep alpha 0, so a shared 32-bit image is transparent there.
  EXPECT_EQ(ImagePixel(*image, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST(Image, SharedPixelsAreFreedOnceInEveryDestructionOrder) {
  // Objects 0-2 are bitmaps (the original and two shares), 3 an image made from the original.
  std::array<int, 4> order{0, 1, 2, 3};
  // next_permutation ends after the highest order, so the array has to start sorted for all 24
  // orders to be tried.
  do {
    SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2] << order[3]);
    auto original = std::make_unique<CDIBBitmap>(C2DSize(2, 2), 32);
    std::unique_ptr<ISharedBitmap> first(original->Share());
    std::unique_ptr<ISharedBitmap> second(original->Share());
    EXPECT_EQ(original->GetReferenceCount(), 3);
    std::unique_ptr<IImage> image(original->CreateImage());
    EXPECT_EQ(second->GetReferenceCount(), 4);
    SetPixel(*second, 1, 1, {255, 255, 255});

    std::array<std::unique_ptr<ISharedBitmap>, 3> bitmaps{std::move(original), std::move(first), std::move(second)};
    // Users of the pixels still left: three bitmaps and the image.
    int alive = 4;
    for (const int which : order) {
      if (which == 3) {
        image.reset();
      } else {
        bitmaps[which].reset();
      }
      --alive;
      for (const auto& b : bitmaps) {
        if (b) {
          // Each surviving bitmap must see the same count, whichever kind of object went before.
          EXPECT_EQ(b->GetReferenceCount(), alive);
        }
      }
      if (image) {
        // Reads the shared memory again, which must stay valid as long as the image exists, even
        // after all the bitmaps are gone.
        EXPECT_EQ(ImagePixel(*image, 1, 1)[3], 255);
      }
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Image, OtherFormatsGiveAnOpaqueCopy) {
  CDIBBitmap grey({2, 2}, 8);
  SetPixel(grey, 1, 0, {200, 100, 0});
  std::unique_ptr<IImage> greyImage(grey.CreateImage());
  ASSERT_NE(greyImage, nullptr);
  // The image has memory of its own, so the bitmap remains the only user of its pixels.
  EXPECT_EQ(grey.GetReferenceCount(), 1);
  EXPECT_EQ(greyImage->GetBitsPerPixel(), 32);
  // Grey of 200, 100, 0 is (200 + 2 * 100 + 0) / 4 = 100, repeated in each colour channel.
  EXPECT_EQ(ImagePixel(*greyImage, 1, 0), (std::array<std::uint8_t, 4>{100, 100, 100, 255}));
  // A copy: later drawing does not reach it.
  SetPixel(grey, 1, 0, {0, 0, 0});
  EXPECT_EQ(ImagePixel(*greyImage, 1, 0), (std::array<std::uint8_t, 4>{100, 100, 100, 255}));

  CDIBBitmap rgb({3, 1}, 16);
  SetPixel(rgb, 2, 0, {255, 8, 64});
  std::unique_ptr<IImage> rgbImage(rgb.CreateImage());
  // Five bits per channel turn 255 into 248, while 8 and 64 are multiples of 8 and come through
  // unchanged.
  EXPECT_EQ(ImagePixel(*rgbImage, 2, 0), (std::array<std::uint8_t, 4>{64, 8, 248, 255}));
  // Unlike in a shared 32-bit image, an untouched pixel is opaque black here.
  EXPECT_EQ(ImagePixel(*rgbImage, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST(Image, ShareCountsOnBothObjects) {
  CDIBBitmap bitmap({2, 2}, 32);
  SetPixel(bitmap, 0, 0, {1, 2, 3});
  // Held as a plain pointer so that the first image can be deleted midway while the second lives
  // on.
  auto* made = bitmap.CreateImage();
  auto* first = dynamic_cast<ISharedImage*>(made);
  ASSERT_NE(first, nullptr);
  std::unique_ptr<ISharedImage> second(first->Share());
  EXPECT_EQ(first->GetReferenceCount(), 2);
  EXPECT_EQ(second->GetReferenceCount(), 2);
  EXPECT_EQ(second->GetPlatformImage(), first->GetPlatformImage());
  delete made;
  EXPECT_EQ(second->GetReferenceCount(), 1);
  EXPECT_EQ(ImagePixel(*second, 0, 0), (std::array<std::uint8_t, 4>{3, 2, 1, 255}));
  // One platform image, one reference on the bitmap's pixels.
  EXPECT_EQ(bitmap.GetReferenceCount(), 2);
}

TEST(Image, FromContextTakesItOver) {
  for (const int bpp : {8, 32}) {
    SCOPED_TRACE(bpp);
    Orvel::Graphics::PlatformBitmap* context = Orvel::Graphics::CreateBitmapContext({4, 3}, bpp);
    // The image takes the context over, so the test does not release it.
    Orvel::Graphics::CSharedImage image(Orvel::Graphics::CreateImageFromContext(context));
    EXPECT_EQ(image.GetSize(), C2DSize(4, 3));
    // The 32-bit context keeps its zero alpha, while the 8-bit one is converted and becomes
    // opaque.
    EXPECT_EQ(ImagePixel(image, 3, 2), (std::array<std::uint8_t, 4>{0, 0, 0, std::uint8_t(bpp == 32 ? 0 : 255)}));
  }
  // A null context gives a null image, and an image object around null reports an empty size and 0
  // bits.
  EXPECT_EQ(Orvel::Graphics::CreateImageFromContext(nullptr), nullptr);
  const Orvel::Graphics::CSharedImage empty(static_cast<Orvel::Graphics::PlatformImage*>(nullptr));
  EXPECT_EQ(empty.GetSize(), C2DSize(0, 0));
  EXPECT_EQ(empty.GetBitsPerPixel(), 0);
}

}  // namespace

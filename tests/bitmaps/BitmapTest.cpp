/*
 * Tests bitmaps against the bytes they hold: row strides, pixel formats, clearing, resizing,
 * sharing and refused requests. Most cases write through pixel access or cairo and then read the
 * raw memory, so the layout itself is fixed by the expectations. Bitmaps of 8, 16 and 32 bits own
 * their memory, while 24-bit ones are reached through an adapter over memory held by the test. The
 * last test covers who has to release a context that an adapter wraps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CBitmapAdapter.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/CairoBitmapContext.h"
#include "graphics/bitmaps/PixelFormats.h"
#include "tests/bitmaps/GeometryPrinters.h"

namespace {

using Orvel::Core::C2DSize;
using Orvel::Graphics::CBitmapAdapter;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::CRGBColor;
using Orvel::Graphics::IBitmap;
using Orvel::Graphics::IImage;
using Orvel::Graphics::IRGBPixelAccess;
using Orvel::Graphics::ISharedBitmap;
using Orvel::Graphics::PackRGB;
using Orvel::Graphics::PlatformBitmap;

std::size_t RowBytes(const IBitmap& bitmap) {
  return Orvel::Graphics::GetBitmapContextRowBytes(bitmap.GetPlatformBitmap());
}

// A 24-bit context only ever comes from outside: memory owned by the test, seen through an adapter.
struct Attached24 {
  explicit Attached24(C2DSize size)
      : memory(Orvel::Graphics::PixelFormat::ImageBytes(24, size.width, size.height)),
        context(Orvel::Graphics::CreateBitmapContextForData(memory.data(), size, 24)),
        bitmap(context) {}
  ~Attached24() {
    // The members are destroyed after this body, so the adapter must let go of the context before
    // it is released.
    bitmap.DetachPlatformBitmap();
    Orvel::Graphics::ReleaseBitmapContext(context);
  }
  // The order of these members matters: the memory must exist before the context is made over it,
  // and the context before the adapter wraps it. Destruction runs the other way, so the memory
  // goes last.
  std::vector<std::uint8_t> memory;
  PlatformBitmap* context;
  CBitmapAdapter bitmap;
};

// Rows are padded to a multiple of 4 bytes. Five pixels take 5 bytes at 8 bits and become 8, 10 at
// 16 bits become 12, 15 at 24 bits become 16, and 20 at 32 bits need no padding. The 1-bit request
// has the 8-bit stride because it is stored as 8-bit grey.
TEST(Bitmap, RowStridesForWidthFive) {
  EXPECT_EQ(RowBytes(CDIBBitmap({5, 2}, 8)), 8u);
  EXPECT_EQ(RowBytes(CDIBBitmap({5, 2}, 1)), 8u);
  EXPECT_EQ(RowBytes(CDIBBitmap({5, 2}, 16)), 12u);
  EXPECT_EQ(RowBytes(Attached24({5, 2}).bitmap), 16u);
  const CDIBBitmap bitmap32({5, 2}, 32);
  EXPECT_EQ(RowBytes(bitmap32), 20u);
  // cairo draws into the 32-bit memory with the same stride.
  EXPECT_EQ(cairo_image_surface_get_stride(bitmap32.GetPlatformBitmap()->surface), 20);
}

// An owned bitmap replaces these two formats by wider ones, 1 by 8 and 24 by 32, so callers must
// ask for the actual depth before they compute offsets.
TEST(Bitmap, RequestsForOneAndTwentyFourBits) {
  const CDIBBitmap grey({3, 3}, 1);
  EXPECT_EQ(grey.GetBitsPerPixel(), 8);
  const CDIBBitmap request24({3, 3}, 24);
  EXPECT_EQ(request24.GetBitsPerPixel(), 32);
  EXPECT_EQ(RowBytes(request24), 12u);
}

struct PixelCase {
  int bitsPerPixel;
  CRGBColor color;
  std::vector<std::uint8_t> stored;  // the pixel's bytes in memory
  // What GetPixel returns after the loss of the format, with red in the lowest byte.
  std::uint32_t read;
};

TEST(Bitmap, SetPixelAndGetPixelPerFormat) {
  // The greys fit (red + 2 * green + blue) / 4: pure red gives 255 / 4 = 63, and 10, 20, 30 gives
  // 80 / 4 = 20. At 16 bits each channel keeps its upper five bits, so 255 is stored as 31 and
  // reads back as 248, while 15 is stored as 1 and reads back as 8. Red then sits at bit 10,
  // giving 0x7C00, low byte first in memory.
  const PixelCase cases[] = {
      {8, {255, 0, 0}, {63}, PackRGB(63, 63, 63)},
      {8, {10, 20, 30}, {20}, PackRGB(20, 20, 20)},
      {16, {255, 255, 255}, {0xFF, 0x7F}, PackRGB(248, 248, 248)},
      {16, {255, 0, 0}, {0x00, 0x7C}, PackRGB(248, 0, 0)},
      {16, {0, 0, 15}, {0x01, 0x00}, PackRGB(0, 0, 8)},
      {24, {255, 0, 0}, {0, 0, 255}, 0x0000FFu},
      {24, {1, 2, 3}, {3, 2, 1}, PackRGB(1, 2, 3)},
      {32, {255, 0, 0}, {0x00, 0x00, 0xFF, 0xFF}, 0x0000FFu},
      {32, {1, 2, 3}, {3, 2, 1, 0xFF}, PackRGB(1, 2, 3)},
  };
  const C2DSize size(5, 3);
  const Orvel::Core::C2DPoint at(3, 2);
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.bitsPerPixel);
    Attached24 attached(size);
    CDIBBitmap own(size, c.bitsPerPixel);
    // An owned bitmap asked for 24 bits would have 32, so only the attached one can test that
    // layout.
    IBitmap& bitmap = c.bitsPerPixel == 24 ? static_cast<IBitmap&>(attached.bitmap) : own;
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    ASSERT_NE(access, nullptr);
    access->SetPixel(at, c.color);
    EXPECT_EQ(access->GetPixel(at), c.read);

    const std::uint8_t* bits = bitmap.GetBits();
    // Pixel (3, 2) lies two full rows and three pixels in; at 16 bits that is 2 * 12 + 3 * 2 = 30.
    const std::size_t offset = 2 * RowBytes(bitmap) + 3 * static_cast<std::size_t>(c.bitsPerPixel / 8);
    EXPECT_EQ(std::vector<std::uint8_t>(bits + offset, bits + offset + c.stored.size()), c.stored);
    // Nothing else was touched.
    const auto nonZero = [](std::uint8_t v) { return v != 0; };
    const std::size_t total = RowBytes(bitmap) * static_cast<std::size_t>(size.height);
    // Relies on new memory being zero: the number of non-zero bytes in the whole bitmap, padding
    // included, must equal that of the one pixel.
    EXPECT_EQ(std::count_if(bits, bits + total, nonZero), std::count_if(c.stored.begin(), c.stored.end(), nonZero));
  }
}

TEST(Bitmap, CairoDrawsIntoTheThirtyTwoBitMemory) {
  CDIBBitmap bitmap({4, 2}, 24);
  cairo_t* cr = cairo_create(bitmap.GetPlatformBitmap()->surface);
  // Half-transparent red, premultiplied: blue 0, green 0, red 128, alpha 128.
  cairo_set_source_rgba(cr, 1.0, 0.0, 0.0, 128.0 / 255.0);
  // SOURCE stores the colour with its alpha instead of blending it over what is there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
  cairo_surface_flush(bitmap.GetPlatformBitmap()->surface);
  // The last pixel, (3, 1): one row of 16 bytes plus three pixels of 4.
  const std::uint8_t* px = bitmap.GetBits() + RowBytes(bitmap) + 3 * 4;
  EXPECT_EQ(std::vector<std::uint8_t>(px, px + 4), (std::vector<std::uint8_t>{0, 0, 128, 128}));
  std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  // The stored red of 128 comes back as it is: the alpha is dropped and the premultiplication is
  // not undone.
  EXPECT_EQ(access->GetPixel({3, 1}), 0x000080u);
}

TEST(Bitmap, ClearGivesTransparentBlack) {
  for (const int bpp : {8, 16, 32}) {
    SCOPED_TRACE(bpp);
    CDIBBitmap bitmap({7, 3}, bpp);
    // Fills the padding too, which Clear must also reach: at 16 bits a row has 14 bytes of pixels
    // and 2 of padding.
    std::fill(bitmap.GetBits(), bitmap.GetBits() + RowBytes(bitmap) * 3, std::uint8_t{0xA5});
    bitmap.Clear();
    const std::uint8_t* bits = bitmap.GetBits();
    EXPECT_TRUE(std::all_of(bits, bits + RowBytes(bitmap) * 3, [](std::uint8_t b) { return b == 0; }));
  }
}

TEST(Bitmap, NoContextUntilResized) {
  CDIBBitmap bitmap({0, 10}, 32);
  EXPECT_EQ(bitmap.GetPlatformBitmap(), nullptr);
  EXPECT_EQ(bitmap.GetBits(), nullptr);
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 32);
  // One empty side makes the whole size 0 x 0, so the requested height of 10 is not kept. The
  // format is kept, and Resize uses it below.
  EXPECT_EQ(bitmap.GetSize(), C2DSize(0, 0));

  bitmap.Resize({4, 4});
  ASSERT_NE(bitmap.GetBits(), nullptr);
  EXPECT_EQ(bitmap.GetSize(), C2DSize(4, 4));
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 32);
  EXPECT_EQ(RowBytes(bitmap), 16u);
  EXPECT_TRUE(std::all_of(bitmap.GetBits(), bitmap.GetBits() + 64, [](std::uint8_t b) { return b == 0; }));

  bitmap.Resize({0, 4});
  EXPECT_EQ(bitmap.GetBits(), nullptr);
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 32);
}

TEST(Bitmap, ResizeKeepsTheFormatAndLeavesOtherUsersTheirPixels) {
  CDIBBitmap bitmap({2, 2}, 16);
  std::unique_ptr<ISharedBitmap> share(bitmap.Share());
  std::unique_ptr<IRGBPixelAccess>(share->CreatePixelAccess())->SetPixel({1, 1}, {255, 255, 255});
  // Resizing moves this bitmap to pixels of its own, so both counts drop to 1 and the share still
  // reads its white pixel.
  bitmap.Resize({3, 5});
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 16);
  EXPECT_EQ(RowBytes(bitmap), 8u);
  EXPECT_EQ(bitmap.GetReferenceCount(), 1);
  EXPECT_EQ(share->GetReferenceCount(), 1);
  EXPECT_EQ(std::unique_ptr<IRGBPixelAccess>(share->CreatePixelAccess())->GetPixel({1, 1}), PackRGB(248, 248, 248));
}

struct BadRequest {
  C2DSize size;
  int bitsPerPixel;
};

TEST(Bitmap, BadSizesAndFormatsGiveNoContext) {
  // Sides stop at 32767, but the area is limited as well: 8192 x 8193 at 32 bits has permitted
  // sides, yet its 268,468,224 bytes are refused. The extreme values would overflow a size
  // computed in int.
  const BadRequest requests[] = {
      {{0, 0}, 32},
      {{-1, 5}, 32},
      {{5, -1}, 8},
      {{32768, 1}, 32},
      {{1, 32768}, 8},
      {{100000, 100000}, 32},
      {{INT_MAX, INT_MAX}, 32},
      {{INT_MIN, 1}, 16},
      {{INT_MAX, 1}, 8},
      {{8192, 8193}, 32},
      {{32767, 32767}, 24},
      {{4, 4}, 0},
      {{4, 4}, 7},
      {{4, 4}, 64},
      {{4, 4}, -8},
      {{4, 4}, INT_MIN},
  };
  for (const BadRequest& r : requests) {
    SCOPED_TRACE(::testing::Message() << r.size.width << " x " << r.size.height << " at " << r.bitsPerPixel);
    CDIBBitmap bitmap(r.size, r.bitsPerPixel);
    EXPECT_EQ(bitmap.GetPlatformBitmap(), nullptr);
    EXPECT_EQ(bitmap.GetBits(), nullptr);
    EXPECT_EQ(bitmap.GetSize(), C2DSize(0, 0));
    // A refused bitmap still reports the format it was asked for, even an impossible one.
    EXPECT_EQ(bitmap.GetBitsPerPixel(), r.bitsPerPixel);
    EXPECT_EQ(std::unique_ptr<IImage>(bitmap.CreateImage()), nullptr);
    EXPECT_EQ(std::unique_ptr<IRGBPixelAccess>(bitmap.CreatePixelAccess()), nullptr);
    // Clear and another failing Resize must be harmless on a bitmap without memory.
    bitmap.Clear();
    bitmap.Resize(r.size);
    EXPECT_EQ(bitmap.GetBits(), nullptr);
  }
  // The largest side is accepted.
  EXPECT_NE(CDIBBitmap({32767, 1}, 32).GetBits(), nullptr);
}

TEST(Bitmap, AdapterLeavesTheContextToItsOwner) {
  PlatformBitmap* context = Orvel::Graphics::CreateBitmapContext({2, 2}, 32);
  {
    CBitmapAdapter adapter(context);
    EXPECT_EQ(adapter.GetPlatformBitmap(), context);
    // Detaching hands the context back and leaves the adapter empty.
    EXPECT_EQ(adapter.DetachPlatformBitmap(), context);
    EXPECT_EQ(adapter.GetBits(), nullptr);
  }
  {
    // Destroyed without detaching: the owner's reference survives all the same.
    CBitmapAdapter adapter(context);
  }
  // Reading the size shows that the context outlived both adapters; the test's own reference is
  // released once, below.
  EXPECT_EQ(Orvel::Graphics::GetBitmapContextSize(context), C2DSize(2, 2));
  Orvel::Graphics::ReleaseBitmapContext(context);
}

}  // namespace

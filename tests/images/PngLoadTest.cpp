// PNG files of every colour type, depth and interlace decode to premultiplied B, G, R, A bytes
// with the right alpha flag; images load by extension, other formats give nothing.
#include <png.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "graphics/loading/ImageLoading.h"
#include "tests/images/PngFixtures.h"
#include "tests/images/PngFolderFixture.h"

namespace {

using namespace Orvel::Graphics;
using OrvelTest::PngSpec;

using Bgra = std::array<int, 4>;

// One picture to write and what must come back: the colour of every pixel in B, G, R, A order
// after premultiplying, and the flag the loader reports.
struct DecodeCase {
  const char* name;
  PngSpec spec;
  Bgra expected;
  bool translucent;
};

// The 9 by 7 size is deliberately awkward. At 1 bit a row of 9 pixels needs two bytes with only
// one bit of the second in use, and an interlaced picture does not fill its 8 by 8 blocks.
PngSpec Spec(int colourType, int depth, std::vector<unsigned> pixel) {
  PngSpec spec;
  spec.width = 9;
  spec.height = 7;
  spec.colourType = colourType;
  spec.bitDepth = depth;
  spec.pixel = std::move(pixel);
  return spec;
}

// Takes the spec by value and returns it, so these helpers nest inside a case table without
// touching a shared spec. The flag must be set along with the values.
PngSpec WithTransparency(PngSpec spec, std::vector<unsigned> trns) {
  spec.hasTransparency = true;
  spec.transparency = std::move(trns);
  return spec;
}

// Index 1 is R 200, G 100, B 50, the same colour the RGB cases use, so both expect 50, 100, 200 in
// B, G, R order. Index 2 reads back as 3, 2, 1.
PngSpec WithPalette(PngSpec spec) {
  spec.palette = {10, 20, 30, 200, 100, 50, 1, 2, 3};
  return spec;
}

PngSpec Interlaced(PngSpec spec) {
  spec.interlaced = true;
  return spec;
}

class PngLoadTest : public OrvelTest::PngFolderTest {};

// Rows are stepped by the context's own row bytes, which need not equal 4 times the width. The
// bytes widen to int so that a failed comparison prints numbers rather than characters. There is
// no bounds check: x and y must lie inside the picture.
Bgra PixelAt(PlatformBitmap* context, int x, int y) {
  const std::uint8_t* p = GetBitmapContextData(context) + y * GetBitmapContextRowBytes(context) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

// Premultiplied values are cut, not rounded: 77 at alpha 128 gives 77 * 128 / 255 = 38.65 and 38
// is expected.
TEST_F(PngLoadTest, EveryColourTypeAndDepthGivesPremultipliedBgra) {
  // Low depths spread over the full byte: 2 of 3 at 2 bits is 170, and 5 of 15 at 4 bits is 85. A
  // 16-bit sample of v * 257 holds v in both of its bytes, so it must reduce to exactly v. A
  // transparent key clears the colour too, giving four zeros, while a key that no pixel matches
  // leaves the flag false: the flag follows the pixels, not the presence of the chunk.
  const DecodeCase cases[] = {
      {"rgb", Spec(PNG_COLOR_TYPE_RGB, 8, {200, 100, 50}), {50, 100, 200, 255}, false},
      {"rgba", Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 128}), {25, 50, 100, 128}, true},
      {"rgb trns", WithTransparency(Spec(PNG_COLOR_TYPE_RGB, 8, {200, 100, 50}), {200, 100, 50}), {0, 0, 0, 0}, true},
      {"rgb trns other colour",
       WithTransparency(Spec(PNG_COLOR_TYPE_RGB, 8, {200, 100, 50}), {1, 2, 3}),
       {50, 100, 200, 255},
       false},
      {"palette", WithPalette(Spec(PNG_COLOR_TYPE_PALETTE, 8, {1})), {50, 100, 200, 255}, false},
      {"palette trns",
       WithTransparency(WithPalette(Spec(PNG_COLOR_TYPE_PALETTE, 8, {1})), {255, 128}),
       {25, 50, 100, 128},
       true},
      {"palette 1 bit", WithPalette(Spec(PNG_COLOR_TYPE_PALETTE, 1, {1})), {50, 100, 200, 255}, false},
      {"palette 2 bit", WithPalette(Spec(PNG_COLOR_TYPE_PALETTE, 2, {2})), {3, 2, 1, 255}, false},
      {"palette 4 bit", WithPalette(Spec(PNG_COLOR_TYPE_PALETTE, 4, {1})), {50, 100, 200, 255}, false},
      {"grey", Spec(PNG_COLOR_TYPE_GRAY, 8, {77}), {77, 77, 77, 255}, false},
      {"grey 1 bit", Spec(PNG_COLOR_TYPE_GRAY, 1, {1}), {255, 255, 255, 255}, false},
      {"grey 2 bit", Spec(PNG_COLOR_TYPE_GRAY, 2, {2}), {170, 170, 170, 255}, false},
      {"grey 4 bit", Spec(PNG_COLOR_TYPE_GRAY, 4, {5}), {85, 85, 85, 255}, false},
      {"grey 16 bit", Spec(PNG_COLOR_TYPE_GRAY, 16, {77 * 257}), {77, 77, 77, 255}, false},
      {"grey trns", WithTransparency(Spec(PNG_COLOR_TYPE_GRAY, 8, {77}), {77}), {0, 0, 0, 0}, true},
      {"grey alpha", Spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {77, 128}), {38, 38, 38, 128}, true},
      {"grey alpha 16 bit", Spec(PNG_COLOR_TYPE_GRAY_ALPHA, 16, {77 * 257, 128 * 257}), {38, 38, 38, 128}, true},
      {"rgb 16 bit", Spec(PNG_COLOR_TYPE_RGB, 16, {200 * 257, 100 * 257, 50 * 257}), {50, 100, 200, 255}, false},
      {"rgba 16 bit",
       Spec(PNG_COLOR_TYPE_RGB_ALPHA, 16, {200 * 257, 100 * 257, 50 * 257, 128 * 257}),
       {25, 50, 100, 128},
       true},
      {"rgba interlaced", Interlaced(Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 128})), {25, 50, 100, 128}, true},
      {"palette 4 bit interlaced",
       Interlaced(WithPalette(Spec(PNG_COLOR_TYPE_PALETTE, 4, {1}))),
       {50, 100, 200, 255},
       false},
      {"grey 1 bit interlaced", Interlaced(Spec(PNG_COLOR_TYPE_GRAY, 1, {1})), {255, 255, 255, 255}, false},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("case.png");
    ASSERT_TRUE(OrvelTest::WritePng(path, c.spec));
    // Starts as the opposite of the expected answer, so a load that leaves the flag alone fails.
    bool translucent = !c.translucent;
    PlatformBitmap* context = LoadPNGFile(path.c_str(), translucent);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(GetBitmapContextSize(context).width, 9);
    EXPECT_EQ(GetBitmapContextSize(context).height, 7);
    // Grey, palette and RGB sources also come out at four bytes per pixel, which PixelAt relies
    // on.
    EXPECT_EQ(GetBitmapContextBitsPerPixel(context), 32);
    EXPECT_EQ(translucent, c.translucent);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) ASSERT_EQ(PixelAt(context, x, y), c.expected) << x << "," << y;
    // The loaded context belongs to the caller, so each round releases its own.
    ReleaseBitmapContext(context);
  }
}

// A picture of one colour cannot reveal swapped, shifted or mirrored pixels. Here a single pixel
// differs, and all 63 positions are compared.
TEST_F(PngLoadTest, EachPixelLandsInItsPlace) {
  struct OddCase {
    const char* name;
    PngSpec spec;
    // Samples in the file's order (R, G, B, A), while the two expected colours below are in B, G,
    // R, A order.
    std::vector<unsigned> odd;
    Bgra expected;
    Bgra expectedOdd;
  };
  const OddCase cases[] = {
      {"rgb", Spec(PNG_COLOR_TYPE_RGB, 8, {200, 100, 50}), {1, 2, 3}, {50, 100, 200, 255}, {3, 2, 1, 255}},
      {"rgb interlaced",
       Interlaced(Spec(PNG_COLOR_TYPE_RGB, 8, {200, 100, 50})),
       {1, 2, 3},
       {50, 100, 200, 255},
       {3, 2, 1, 255}},
      {"rgba",
       Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 255}),
       {200, 100, 50, 128},
       {50, 100, 200, 255},
       {25, 50, 100, 128}},
      {"rgba interlaced",
       Interlaced(Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 128})),
       {1, 2, 3, 255},
       {25, 50, 100, 128},
       {3, 2, 1, 255}},
  };
  for (const OddCase& c : cases) {
    // The first pixel, the middle one and the last. When interlaced they arrive in different
    // passes of the seven: (0,0) in the first, (4,3) in the last and (8,6) in the fifth.
    for (const auto& [oddX, oddY] : {std::pair{0, 0}, std::pair{4, 3}, std::pair{8, 6}}) {
      SCOPED_TRACE(std::string(c.name) + " odd at " + std::to_string(oddX) + "," + std::to_string(oddY));
      PngSpec spec = c.spec;
      spec.oddX = oddX;
      spec.oddY = oddY;
      spec.oddPixel = c.odd;
      const std::string path = Path("odd.png");
      ASSERT_TRUE(OrvelTest::WritePng(path, spec));
      bool translucent = false;
      PlatformBitmap* context = LoadPNGFile(path.c_str(), translucent);
      ASSERT_NE(context, nullptr);
      // One translucent colour is enough, whether it is the odd pixel or the other 62.
      EXPECT_TRUE(translucent == (c.expected[3] < 255 || c.expectedOdd[3] < 255));
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
          ASSERT_EQ(PixelAt(context, x, y), x == oddX && y == oddY ? c.expectedOdd : c.expected) << x << "," << y;
      ReleaseBitmapContext(context);
    }
  }
}

// Alpha 254 already counts as translucent; only 255 throughout is opaque.
TEST_F(PngLoadTest, OneAlmostOpaquePixelMakesThePictureTranslucent) {
  PngSpec spec = Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 255});
  const std::string path = Path("opaque.png");
  ASSERT_TRUE(OrvelTest::WritePng(path, spec));
  bool translucent = true;
  PlatformBitmap* context = LoadPNGFile(path.c_str(), translucent);
  ASSERT_NE(context, nullptr);
  EXPECT_FALSE(translucent);
  ReleaseBitmapContext(context);

  // The odd pixel is the very last one, so a scan that stops early would miss it.
  spec.oddX = 8;
  spec.oddY = 6;
  spec.oddPixel = {200, 100, 50, 254};
  ASSERT_TRUE(OrvelTest::WritePng(path, spec));
  // The flag is still false from the first load, so a true here can only come from this one.
  context = LoadPNGFile(path.c_str(), translucent);
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(translucent);
  // At alpha 254 the cut shows in each channel: 50 * 254 / 255 = 49.8 gives 49, 99.6 gives 99 and
  // 199.2 gives 199.
  EXPECT_EQ(PixelAt(context, 8, 6), (Bgra{49, 99, 199, 254}));
  EXPECT_EQ(PixelAt(context, 0, 0), (Bgra{50, 100, 200, 255}));
  ReleaseBitmapContext(context);
}

// A picture without a translucent pixel is marked opaque (drawn as a copy); one translucent pixel leaves it unmarked.
TEST_F(PngLoadTest, OnlyPicturesWithoutATranslucentPixelAreMarkedOpaque) {
  PngSpec spec = Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 255});
  const std::string path = Path("mark.png");
  // With 255 the odd pixel equals its neighbours and the picture is fully opaque; with 254 it
  // alone is translucent.
  for (const int oddAlpha : {255, 254}) {
    SCOPED_TRACE(oddAlpha);
    spec.oddX = 8;
    spec.oddY = 6;
    // The cast is required: an int variable may not narrow to unsigned inside a braced list.
    spec.oddPixel = {200, 100, 50, static_cast<unsigned>(oddAlpha)};
    ASSERT_TRUE(OrvelTest::WritePng(path, spec));
    bool alpha = false;
    PlatformImage* image = LoadImageFile(path.c_str(), alpha);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(alpha, oddAlpha < 255);
    // The mark on the image is the exact opposite of the reported alpha flag.
    EXPECT_EQ(IsPlatformImageOpaque(image), oddAlpha == 255);
    ReleasePlatformImage(image);
  }
}

TEST_F(PngLoadTest, ImagesLoadByExtensionInAnyCase) {
  const PngSpec spec = Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 128});
  for (const char* name : {"a.png", "picture.PNG", "b.Png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(OrvelTest::WritePng(Path(name), spec));
    bool alpha = false;
    PlatformImage* image = LoadImageFile(Path(name).c_str(), alpha);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(GetPlatformImageSize(image).width, 9);
    EXPECT_EQ(GetPlatformImageSize(image).height, 7);
    ReleasePlatformImage(image);
  }
  // A PNG under another name is some other format: not decoded here.
  for (const char* name : {"picture", "picture.jpg", "picture.png.bak", "dir.png/picture"}) {
    // Only the end of the file name decides: neither an inner ".png" nor one in the folder name
    // counts.
    SCOPED_TRACE(name);
    // Needed for "dir.png/picture", whose folder does not exist yet; for the other names the
    // parent is the test folder and nothing is created.
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    ASSERT_TRUE(OrvelTest::WritePng(Path(name), spec));
    // Set to true first to show that a refused file clears the flag as well as giving no image.
    bool alpha = true;
    EXPECT_EQ(LoadImageFile(Path(name).c_str(), alpha), nullptr);
    EXPECT_FALSE(alpha);
  }
  bool alpha = true;
  EXPECT_EQ(LoadImageFile("", alpha), nullptr);
  EXPECT_FALSE(alpha);
  // Set again because the empty path has just cleared it; the null path must clear it by itself.
  alpha = true;
  EXPECT_EQ(LoadImageFile(nullptr, alpha), nullptr);
  EXPECT_FALSE(alpha);
}

TEST_F(PngLoadTest, AnOpaquePictureGivesAnImageWithoutAlpha) {
  ASSERT_TRUE(OrvelTest::WritePng(Path("opaque.png"), Spec(PNG_COLOR_TYPE_RGB, 8, {1, 2, 3})));
  // Starts true, so the load has to clear it for a format that has no alpha channel.
  bool alpha = true;
  PlatformImage* image = LoadImageFile(Path("opaque.png").c_str(), alpha);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(alpha);
  ReleasePlatformImage(image);
}

}  // namespace

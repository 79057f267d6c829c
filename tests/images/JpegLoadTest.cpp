// JPEG pictures from test-made files: baseline, progressive, grey and Adobe CMYK decode to the
// expected pixels; damaged, huge, empty and foreign files give null and a message naming the file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/log/CMemMessageLog.h"
#include "graphics/loading/ImageLoading.h"
#include "tests/images/JpegFixtures.h"
#include "tests/images/PngFixtures.h"
#include "tests/images/PngFolderFixture.h"

namespace {

using namespace Orvel::Graphics;
using OrvelTest::EJpegKind;

// Two 16-pixel blocks a side. 16 is a multiple of JPEG's 8-pixel transform block, so no transform
// block mixes two colours.
constexpr int kSide = 32;

// The samples of four flat 16 x 16 blocks (top-left, top-right, bottom-left, bottom-right).
std::vector<std::uint8_t> BlockSamples(int components, const std::array<std::array<int, 4>, 4>& blocks) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Block row times two plus block column: x = 20, y = 5 gives 0 * 2 + 1 = 1, the top-right
      // block.
      const auto& block = blocks[static_cast<std::size_t>(y / 16) * 2 + static_cast<std::size_t>(x / 16)];
      for (int c = 0; c < components; ++c)
        samples.push_back(static_cast<std::uint8_t>(block[static_cast<std::size_t>(c)]));
    }
  return samples;
}

std::vector<std::uint8_t> PictureFile(EJpegKind kind) {
  switch (kind) {
    case EJpegKind::kGrey:
      // With one component just the first value of each block is read; the other three are
      // zero-filled.
      return OrvelTest::EncodeJpeg(kind, kSide, kSide, BlockSamples(1, {{{0}, {85}, {170}, {255}}}));
    case EJpegKind::kCmykAdobe:
      // Inverted inks: 255 is none. The last block is half black ink only.
      return OrvelTest::EncodeJpeg(
          kind, kSide, kSide,
          BlockSamples(4, {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}}}));
    default:
      return OrvelTest::EncodeJpeg(kind, kSide, kSide,
                                   BlockSamples(3, {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}}}));
  }
}

class JpegLoadTest : public OrvelTest::PngFolderTest {
 protected:
  // Looks for the path as a substring of each log entry, so the wording around it may change
  // without breaking the tests.
  bool LogNames(const std::string& path) const {
    for (int i = 0; i < log.GetEntryCount(); ++i)
      if (std::string(log.GetEntry(i).text.GetText()).find(path) != std::string::npos) return true;
    return false;
  }
  Orvel::CoreUtilities::CMemMessageLog log;
};

TEST_F(JpegLoadTest, EveryKindDecodesToItsBlocksOpaque) {
  struct Case {
    const char* name;
    EJpegKind kind;
    std::array<std::uint32_t, 4> expected;  // 0xRRGGBB per block
  };
  // The CMYK row expects the same colours as RGB: {255, 0, 0, 255} has no cyan or black but full
  // magenta and yellow, hence red, and {255, 255, 255, 128} is white dimmed to 128, or 0x80, in
  // each channel.
  const Case cases[] = {
      {"baseline", EJpegKind::kBaseline, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080}},
      {"progressive", EJpegKind::kProgressive, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080}},
      {"grey", EJpegKind::kGrey, {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}},
      {"Adobe CMYK", EJpegKind::kCmykAdobe, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("picture.jpg");
    ASSERT_TRUE(OrvelTest::WriteBytes(path, PictureFile(c.kind)));
    // The test owns the returned context and has to release it at the end of each round.
    PlatformBitmap* context = LoadJPEGFile(path.c_str(), &log);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(GetBitmapContextSize(context), Orvel::Core::C2DSize(kSide, kSide));
    const std::uint8_t* data = GetBitmapContextData(context);
    const std::size_t stride = GetBitmapContextRowBytes(context);
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // Rows are stepped by the context's own stride, which may be larger than 32 * 4 bytes.
        const std::uint8_t* p = data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
        const std::uint32_t e = c.expected[static_cast<std::size_t>(y / 16) * 2 + static_cast<std::size_t>(x / 16)];
        // The bytes lie in memory as blue, green, red, alpha, while the expected value is
        // 0xRRGGBB, so p[2] is compared with its top byte. Colours may be off by 3 for the
        // rounding in JPEG's transforms; alpha must be exactly 255.
        const bool good = std::abs(p[2] - static_cast<int>(e >> 16)) <= 3 &&
                          std::abs(p[1] - static_cast<int>((e >> 8) & 0xFF)) <= 3 &&
                          std::abs(p[0] - static_cast<int>(e & 0xFF)) <= 3 && p[3] == 255;
        if (!good) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
    ReleaseBitmapContext(context);
    // The log is not cleared between kinds, so this also holds for the rounds before.
    EXPECT_EQ(log.GetMessageCount(), 0);
  }
}

TEST_F(JpegLoadTest, AJpegLoadsByItsContentWhateverItsNameWithoutAlpha) {
  const std::vector<std::uint8_t> file = PictureFile(EJpegKind::kBaseline);
  for (const char* name : {"a.jpg", "b.JPEG", "art", "c.png.bak"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(OrvelTest::WriteBytes(Path(name), file));
    // Starts as true, the opposite of the expected result, so the check below proves that the
    // loader wrote it.
    bool alpha = true;
    PlatformImage* image = LoadImageFile(Path(name).c_str(), alpha, &log);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(alpha);
    EXPECT_EQ(GetPlatformImageSize(image), Orvel::Core::C2DSize(kSide, kSide));
    ReleasePlatformImage(image);
  }
  // A JPEG named ".png" is a damaged PNG, as the name says.
  ASSERT_TRUE(OrvelTest::WriteBytes(Path("d.png"), file));
  bool alpha = true;
  EXPECT_EQ(LoadImageFile(Path("d.png").c_str(), alpha, &log), nullptr);
  EXPECT_TRUE(LogNames(Path("d.png")));
}

TEST_F(JpegLoadTest, BadFilesGiveNullAndAMessageNamingTheFile) {
  const std::vector<std::uint8_t> good = PictureFile(EJpegKind::kBaseline);
  const std::size_t frame = OrvelTest::FindJpegFrameSize(good);
  ASSERT_NE(frame, 0u);
  // Patches the frame header in a copy of the good file, high byte first: 40000 is 0x9C40, stored
  // as 0x9C, 0x40. The compressed data stays that of a 32 x 32 picture.
  const auto withSize = [&](int height, int width) {
    std::vector<std::uint8_t> bytes = good;
    bytes[frame] = static_cast<std::uint8_t>(height >> 8);
    bytes[frame + 1] = static_cast<std::uint8_t>(height);
    bytes[frame + 2] = static_cast<std::uint8_t>(width >> 8);
    bytes[frame + 3] = static_cast<std::uint8_t>(width);
    return bytes;
  };
  // make puts the bad input at the given path and returns whether that worked, so a failed setup
  // is not mistaken for a refused file.
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> make;
  };
  // With 8000 x 8000 each side is below 32767, so it is the product, 64,000,000 pixels, that is
  // too large. The FIFO matters because a plain blocking open for reading would wait until some
  // writer appears.
  const Case cases[] = {
      {"empty", [](const std::string& p) { return OrvelTest::WriteBytes(p, {}); }},
      {"truncated",
       [&](const std::string& p) {
         return OrvelTest::WriteBytes(p, std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2));
       }},
      {"header only",
       [&](const std::string& p) {
         // Keeps height and width (4 bytes), the component count (1) and the first component's
         // entry (3), so the file ends inside the frame header.
         return OrvelTest::WriteBytes(p, std::vector<std::uint8_t>(good.begin(), good.begin() + frame + 8));
       }},
      {"sides over 32767", [&](const std::string& p) { return OrvelTest::WriteBytes(p, withSize(40000, 40000)); }},
      {"too many pixels", [&](const std::string& p) { return OrvelTest::WriteBytes(p, withSize(8000, 8000)); }},
      {"zero height", [&](const std::string& p) { return OrvelTest::WriteBytes(p, withSize(0, 32)); }},
      {"not a picture",
       [](const std::string& p) {
         return OrvelTest::WriteBytes(p, {'h', 'e', 'l', 'l', 'o'});
       }},
      {"a PNG",
       [](const std::string& p) {
         OrvelTest::PngSpec spec;
         spec.pixel = {1, 2, 3};
         return OrvelTest::WritePng(p, spec);
       }},
      {"a folder", [](const std::string& p) { return std::filesystem::create_directories(p); }},
      {"a FIFO without a writer", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"missing", [](const std::string&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a path of its own, so "missing" finds nothing left by an earlier case.
    const std::string path = Path(std::string(c.name) + ".jpg");
    ASSERT_TRUE(c.make(path));
    // The count below expects exactly one error for this file, so messages of the previous case
    // have to go first.
    log.Clear();
    bool alpha = true;
    EXPECT_EQ(LoadImageFile(path.c_str(), alpha, &log), nullptr);
    EXPECT_FALSE(alpha);
    EXPECT_EQ(log.GetMessageCount(Orvel::Core::kMessageError), 1);
    EXPECT_TRUE(LogNames(path));
    EXPECT_EQ(LoadJPEGFile(path.c_str()), nullptr) << "no log: still no picture";
  }
}

}  // namespace

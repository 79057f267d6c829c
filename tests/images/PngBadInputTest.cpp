// Hostile and broken files give null with alpha false: no crash, leak, hang or unbounded memory.
#include <png.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "graphics/loading/ImageLoading.h"
#include "tests/images/PngFixtures.h"
#include "tests/images/PngFolderFixture.h"

namespace {

using namespace Orvel::Graphics;
using Bytes = std::vector<std::uint8_t>;

// Concatenates the parts in the order given; a PNG is its signature followed by chunks, so this is
// enough to build a file.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One opaque RGB row of the given width, filter byte first, compressed.
Bytes Idat(std::uint32_t width, std::uint32_t rows) {
  Bytes raw;
  for (std::uint32_t y = 0; y < rows; ++y) {
    // Filter type 0 means the row is stored unfiltered. A 4 x 3 picture gives 3 * (1 + 4 * 3) = 39
    // raw bytes.
    raw.push_back(0);
    raw.insert(raw.end(), static_cast<std::size_t>(width) * 3, 0x40);
  }
  return OrvelTest::MakeChunk("IDAT", OrvelTest::Deflate(raw));
}

Bytes Iend() {
  return OrvelTest::MakeChunk("IEND", {});
}

// The size in the header and the size of the data are separate, so a file can claim more than it
// holds: Picture(4, 3, 4, 1) declares three rows and carries one. Checksums stay correct, so a
// refusal cannot come from them.
Bytes Picture(std::uint32_t width, std::uint32_t height, std::uint32_t dataWidth, std::uint32_t dataRows) {
  return Join({OrvelTest::PngSignature(), OrvelTest::MakeIhdr(width, height, 8, PNG_COLOR_TYPE_RGB),
               Idat(dataWidth, dataRows), Iend()});
}

// A zTXt chunk whose text inflates to 100 MB.
Bytes TextBomb() {
  // The keyword, its terminating zero, then compression method 0; the zlib stream follows
  // directly.
  Bytes data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  // 100u << 20 is 104,857,600 equal bytes, which deflate shrinks to a tiny fraction, so the file
  // stays small while the inflated text does not.
  const Bytes text(100u << 20, 'x');
  const Bytes packed = OrvelTest::Deflate(text);
  data.insert(data.end(), packed.begin(), packed.end());
  return OrvelTest::MakeChunk("zTXt", data);
}

class PngBadInputTest : public OrvelTest::PngFolderTest {};

TEST_F(PngBadInputTest, AValidHandMadeFileLoads) {
  // The table below breaks this file in one way each; it must load as it is.
  ASSERT_TRUE(OrvelTest::WriteBytes(Path("good.png"), Picture(4, 3, 4, 3)));
  bool alpha = true;
  PlatformImage* image = LoadImageFile(Path("good.png").c_str(), alpha);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(alpha);
  ReleasePlatformImage(image);
}

TEST_F(PngBadInputTest, BrokenAndHostileFilesGiveNothing) {
  const Bytes good = Picture(4, 3, 4, 3);
  Bytes badCrc = good;
  // The index is 29: 8 bytes of signature, 4 of length, 4 of type and 13 of data come before it,
  // which makes this the first byte of the stored checksum. The header fields themselves stay
  // intact.
  badCrc[8 + 8 + 13] ^= 0x01;  // last byte of the header's data
  Bytes badIdatCrc = good;
  // The closing IEND chunk takes 12 bytes, so one byte before it is the last checksum byte of
  // IDAT.
  badIdatCrc[badIdatCrc.size() - 12 - 1] ^= 0x01;
  // Drops IEND (12 bytes), then 10 more: the 4 checksum bytes of IDAT and the last 6 of its
  // compressed data.
  const Bytes truncated(good.begin(), good.end() - 12 - 10);
  Bytes badSignature = good;
  badSignature[1] = 'Q';

  struct Case {
    const char* name;
    std::function<bool(const std::string&)> make;
  };
  // The size cases cover both ends: a zero side, one side over 32767, and 32767 x 32767, where
  // each side is at the limit but the picture would need about 4 GB at 4 bytes a pixel.
  const Case cases[] = {
      {"missing", [](const std::string&) { return true; }},
      {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }},
      {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"empty", [](const std::string& p) { return OrvelTest::WriteBytes(p, {}); }},
      {"signature only", [](const std::string& p) { return OrvelTest::WriteBytes(p, OrvelTest::PngSignature()); }},
      {"bad signature", [&](const std::string& p) { return OrvelTest::WriteBytes(p, badSignature); }},
      {"truncated data", [&](const std::string& p) { return OrvelTest::WriteBytes(p, truncated); }},
      {"bad header crc", [&](const std::string& p) { return OrvelTest::WriteBytes(p, badCrc); }},
      {"bad data crc", [&](const std::string& p) { return OrvelTest::WriteBytes(p, badIdatCrc); }},
      {"too little data", [](const std::string& p) { return OrvelTest::WriteBytes(p, Picture(4, 3, 4, 1)); }},
      {"width 0", [](const std::string& p) { return OrvelTest::WriteBytes(p, Picture(0, 3, 4, 3)); }},
      {"height 0", [](const std::string& p) { return OrvelTest::WriteBytes(p, Picture(4, 0, 4, 3)); }},
      {"40000 x 1", [](const std::string& p) { return OrvelTest::WriteBytes(p, Picture(40000, 1, 40000, 1)); }},
      {"1 x 40000", [](const std::string& p) { return OrvelTest::WriteBytes(p, Picture(1, 40000, 1, 2)); }},
      {"1000000 x 1000000",
       [](const std::string& p) { return OrvelTest::WriteBytes(p, Picture(1000000, 1000000, 4, 3)); }},
      {"32767 x 32767 without data",
       [](const std::string& p) { return OrvelTest::WriteBytes(p, Picture(32767, 32767, 4, 1)); }},
      {"100 MB text and no data",
       [](const std::string& p) {
         return OrvelTest::WriteBytes(
             p, Join({OrvelTest::PngSignature(), OrvelTest::MakeIhdr(4, 3, 8, 2), TextBomb(), Iend()}));
       }},
      {"bad bit depth",
       [](const std::string& p) {
         // PNG allows depths of 1, 2, 4, 8 and 16, so 7 is invalid although the chunk and its
         // checksum are well formed.
         return OrvelTest::WriteBytes(p, Join({OrvelTest::PngSignature(),
                                               OrvelTest::MakeIhdr(4, 3, 7, PNG_COLOR_TYPE_RGB), Idat(4, 3), Iend()}));
       }},
      {"palette without PLTE",
       [](const std::string& p) {
         return OrvelTest::WriteBytes(
             p, Join({OrvelTest::PngSignature(), OrvelTest::MakeIhdr(4, 3, 8, PNG_COLOR_TYPE_PALETTE), Idat(4, 1),
                      Iend()}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("bad.png");
    // The cases share one path, and the previous one may have left a file, a folder or a FIFO
    // there. Without this, mkdir and mkfifo would fail and "missing" would find a file.
    OrvelTest::RemoveFolder(path);
    ASSERT_TRUE(c.make(path));
    const auto start = std::chrono::steady_clock::now();
    // Both flags start as true, so the checks show that each loader resets its flag on failure.
    bool translucent = true;
    EXPECT_EQ(LoadPNGFile(path.c_str(), translucent), nullptr);
    EXPECT_FALSE(translucent);
    bool alpha = true;
    EXPECT_EQ(LoadImageFile(path.c_str(), alpha), nullptr);
    EXPECT_FALSE(alpha);
    // A FIFO without a writer must not block the reader.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  }
}

TEST_F(PngBadInputTest, AHugeTextChunkIsDroppedAndThePictureStillLoads) {
  // The text chunk stands before IDAT, so the reader meets it before any pixel data and has to get
  // past it to load the picture.
  ASSERT_TRUE(OrvelTest::WriteBytes(
      Path("text.png"), Join({OrvelTest::PngSignature(), OrvelTest::MakeIhdr(4, 3, 8, PNG_COLOR_TYPE_RGB), TextBomb(),
                              Idat(4, 3), Iend()})));
  bool alpha = true;
  PlatformImage* image = LoadImageFile(Path("text.png").c_str(), alpha);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(alpha);
  ReleasePlatformImage(image);
}

}  // namespace

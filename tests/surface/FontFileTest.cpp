// Font files loaded into the process's fonts: text in their face until they are unloaded, and files
// that are no fonts (or too large to read) refused.
#include <gtest/gtest.h>

#include <string>

#include "graphics/fonts/CFont.h"
#include "graphics/fonts/DefaultFonts.h"
#include "graphics/surface/DrawSurfaces.h"
#include "tests/serialization/TempFolder.h"
#include "tests/support/FontFiles.h"

namespace {

using namespace Orvel::Graphics;
using OrvelTest::kFontFileFamily;

// Narrow and wide letters: as wide as each other only in a monospaced face.
constexpr const char* kSample = "iiiiiiWWWWWW";

Orvel::Core::C2DSize Measure() {
  CFont font;
  font.SetFaceName(kFontFileFamily);
  font.SetHeight(20);
  return MeasureText(kSample, CTextFormat(), &font);
}

TEST(FontFile, ALoadedFileDrawsInItsFaceUntilUnloaded) {
  OrvelTest::CTempFolder folder;
  const std::string path = folder / "face.ttf";
  ASSERT_TRUE(OrvelTest::WriteFontFile(path, OrvelTest::ReadFontFileSource()));
  const Orvel::Core::C2DSize fallback = Measure();
  ASSERT_GT(fallback.width, 0) << "an unknown face draws in the default one";

  ASSERT_TRUE(LoadFontFile(path.c_str()));
  const Orvel::Core::C2DSize loaded = Measure();
  EXPECT_NE(loaded.width, fallback.width) << "drawn in the file's face";
  // Loaded twice, unloaded once: still there.
  ASSERT_TRUE(LoadFontFile(path.c_str()));
  UnloadFontFile(path.c_str());
  EXPECT_EQ(Measure(), loaded);
  UnloadFontFile(path.c_str());
  EXPECT_EQ(Measure(), fallback);
  UnloadFontFile(path.c_str());  // no load left: nothing happens
}

TEST(FontFile, FilesThatAreNoFontsOrTooLargeAreRefused) {
  OrvelTest::CTempFolder folder;
  const std::string font = OrvelTest::ReadFontFileSource();
  const Orvel::Core::C2DSize fallback = Measure();
  const struct {
    const char* name;
    std::string bytes;
    long long size;
  } cases[] = {
      {"text.ttf", "not a font at all, only some words", 0},
      {"empty.ttf", "", 0},
      // A real font padded to 50 MB: refused by its size, before it is read.
      {"large.ttf", font, 50LL << 20},
      {"limit.ttf", font, kMaxFontFileBytes + 1},
  };
  for (const auto& c : cases) {
    const std::string path = folder / c.name;
    ASSERT_TRUE(OrvelTest::WriteFontFile(path, c.bytes, c.size)) << c.name;
    EXPECT_FALSE(LoadFontFile(path.c_str())) << c.name;
    EXPECT_EQ(Measure(), fallback) << c.name;
    UnloadFontFile(path.c_str());
  }
  for (const std::string& path : {folder.Path(), folder / "missing.ttf", std::string()}) {
    EXPECT_FALSE(LoadFontFile(path.c_str())) << path;
  }
  EXPECT_FALSE(LoadFontFile(nullptr));
}

}  // namespace

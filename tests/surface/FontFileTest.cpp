// Font files loaded into the process's fonts: text in their face until they are unloaded, and files
// that are no fonts (or too large to read) refused.
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// One build of ours in the process, as a host loads it: a file copy of the font-file code's library.
struct CBuildCopy {
  explicit CBuildCopy(const std::string& path) {
    std::filesystem::copy_file(ORVEL_FONT_COPY_MODULE, path, std::filesystem::copy_options::overwrite_existing);
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return;
    load = reinterpret_cast<bool (*)(const char*)>(dlsym(handle, "CopyLoadFontFile"));
    unload = reinterpret_cast<void (*)(const char*)>(dlsym(handle, "CopyUnloadFontFile"));
  }
  ~CBuildCopy() {
    if (handle != nullptr) dlclose(handle);
  }
  CBuildCopy(const CBuildCopy&) = delete;
  CBuildCopy& operator=(const CBuildCopy&) = delete;
  void* handle = nullptr;
  bool (*load)(const char*) = nullptr;
  void (*unload)(const char*) = nullptr;
};

std::vector<FcPattern*> ApplicationFonts() {
  FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
  return fonts != nullptr ? std::vector<FcPattern*>(fonts->fonts, fonts->fonts + fonts->nfont)
                          : std::vector<FcPattern*>();
}

bool Holds(const std::vector<FcPattern*>& fonts, const std::vector<FcPattern*>& wanted) {
  return std::all_of(wanted.begin(), wanted.end(),
                     [&](FcPattern* font) { return std::find(fonts.begin(), fonts.end(), font) != fonts.end(); });
}

// The host's own application font, two builds of ours and the test's own copy of the code each loading the same
// skin font: the file's faces are in the set once, whichever copy loaded it first, and leave with the last unload,
// whichever copy makes it; the host's font stays the very same pattern throughout.
TEST(FontFile, LoadsAreCountedAcrossBuildsAndLeaveEveryoneElsesFontsAlone) {
  OrvelTest::CTempFolder folder;
  const std::string font = OrvelTest::ReadFontFileSource();
  const std::string host = folder / "host.ttf";
  const std::string skin = folder / "skin.ttf";
  ASSERT_TRUE(OrvelTest::WriteFontFile(host, font));
  ASSERT_TRUE(OrvelTest::WriteFontFile(skin, font));
  CBuildCopy dual(folder / "dual.so");
  CBuildCopy mono(folder / "mono.so");
  ASSERT_TRUE(dual.load != nullptr && dual.unload != nullptr) << dlerror();
  ASSERT_TRUE(mono.load != nullptr && mono.unload != nullptr) << dlerror();

  const std::size_t before = ApplicationFonts().size();
  const Orvel::Core::C2DSize fallback = Measure();
  ASSERT_EQ(FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(host.c_str())), FcTrue);
  // As a host that draws with pango tells it.
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
  const std::vector<FcPattern*> withHost = ApplicationFonts();
  const std::vector<FcPattern*> hosts(withHost.begin() + static_cast<std::ptrdiff_t>(before), withHost.end());
  ASSERT_FALSE(hosts.empty());
  const std::size_t base = before + hosts.size();
  const std::size_t faces = hosts.size();  // the skin's file is the same font
  const Orvel::Core::C2DSize hostFace = Measure();
  ASSERT_NE(hostFace, fallback);

  const struct {
    const char* step;
    std::function<void()> act;
    std::size_t fonts;
  } steps[] = {
      {"the Dual build loads", [&] { EXPECT_TRUE(dual.load(skin.c_str())); }, base + faces},
      {"the Mono build loads", [&] { EXPECT_TRUE(mono.load(skin.c_str())); }, base + faces},
      {"this copy loads", [&] { EXPECT_TRUE(LoadFontFile(skin.c_str())); }, base + faces},
      {"the Dual build unloads", [&] { dual.unload(skin.c_str()); }, base + faces},
      {"the host's own font is no skin's", [&] { mono.unload(host.c_str()); }, base + faces},
      {"this copy unloads", [&] { UnloadFontFile(skin.c_str()); }, base + faces},
      {"the Mono build unloads", [&] { mono.unload(skin.c_str()); }, base},
      {"nothing of the skin's is left", [&] { dual.unload(skin.c_str()); }, base},
  };
  for (const auto& s : steps) {
    s.act();
    const std::vector<FcPattern*> now = ApplicationFonts();
    EXPECT_EQ(now.size(), s.fonts) << s.step;
    EXPECT_TRUE(Holds(now, hosts)) << s.step << ": the host's font went";
  }
  EXPECT_EQ(Measure(), hostFace) << "the host's font still draws";
  // The host leaves too, so that the tests after this one see the fonts they saw before it.
  if (before == 0) FcConfigAppFontClear(FcConfigGetCurrent());
}

}  // namespace

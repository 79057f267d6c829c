// LOAD_FONT with font files a test copies into the skin's folder (and outside it): text in the loaded face,
// files outside the skin's folders refused. fontconfig reads the tests' own configuration, which does not
// know the face, so only the loaded file can draw it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/ICollection.h"
#include "SkinEngine/ui/SkinBudgets.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/fonts/DefaultFonts.h"
#include "graphics/surface/DrawSurfaces.h"
#include "gui/light/CTextLightWidget.h"
#include "tests/serialization/TempFolder.h"
#include "tests/skinui/CSkinUIElementsHandlerTestAccess.h"
#include "tests/skinui/SkinAttrFixture.h"
#include "tests/support/FontFiles.h"
#include "tools/common/BitmapPng.h"

namespace OrvelTest {
namespace {

using Orvel::GUI::LightWidgets::CTextLightWidget;

class SkinFontFileTest : public SkinAttrTest {
 protected:
  ~SkinFontFileTest() override {
    for (const std::string& path : window.GetFakeSkinUI().fontFiles) Orvel::Graphics::UnloadFontFile(path.c_str());
    for (const std::string& path : mFiles) std::remove(path.c_str());
  }
  std::string Copy(const std::string& path) {
    EXPECT_TRUE(WriteFontFile(path, ReadFontFileSource())) << path;
    mFiles.push_back(path);
    return path;
  }
  // The text's pixels (white on black), written to name for looking at.
  std::string Draw(CTextLightWidget& text, const std::string& name) {
    Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(240, 40), 32);
    std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(
        Orvel::Graphics::CreateDrawSurface(Orvel::Graphics::CreateBitmapDrawingContext(bitmap.GetPlatformBitmap())));
    surface->SetFillColor({0, 0, 0});
    surface->FillRectangle({0, 0, 240, 40});
    text.GetTextDrawer().Draw(*surface, nullptr);
    surface.reset();
    Orvel::Tools::WriteBitmapPng(bitmap, name.c_str(), "skinui");
    return std::string(reinterpret_cast<const char*>(bitmap.GetBits()), 240 * 40 * 4);
  }
  CTextLightWidget* Text(int index) { return Light<CTextLightWidget>(index); }
  template <class Widget>
  Widget* Light(int index) {
    int n = 0;
    for (const auto& widget : window.GetFakeSkinUI().GetLightWidgets()) {
      if (auto* found = dynamic_cast<Widget*>(widget.get()); found != nullptr && n++ == index) return found;
    }
    return nullptr;
  }

 private:
  std::vector<std::string> mFiles;
};

constexpr const char* kLabel =
    R"(<TEXT value="Gain iiiWWW" font_face="Noto Mono" font_size="22" text_color="#FFFFFF"/>)";

TEST_F(SkinFontFileTest, ALoadedFontFileInTheSkinsFolderDrawsItsLabels) {
  ASSERT_TRUE(Parse(kLabel)) << ::testing::PrintToString(Texts());
  ASSERT_NE(Text(0), nullptr);
  const std::string fallback = Draw(*Text(0), "skin-font-default.png");

  Copy(folder + "/face.ttf");
  ASSERT_TRUE(Parse(std::string(R"(<LOAD_FONT file="face.ttf"/>)") + kLabel)) << ::testing::PrintToString(Texts());
  EXPECT_EQ(window.GetFakeSkinUI().fontFiles, std::vector<std::string>{folder + "/face.ttf"});
  ASSERT_NE(Text(1), nullptr);
  const std::string loaded = Draw(*Text(1), "skin-font-loaded.png");
  EXPECT_NE(loaded, fallback) << "drawn in the file's face";
  EXPECT_NE(Text(1)->GetSize(), Text(0)->GetSize());
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning) + CountOfType(Orvel::Core::kMessageError), 0);
}

TEST_F(SkinFontFileTest, AFontFileOutsideTheSkinsFoldersIsRefused) {
  CTempFolder elsewhere;
  const std::string outside = Copy(elsewhere / "face.ttf");
  // Through a link inside the skin's folder too: the file's real place decides.
  const std::string link = folder + "/linked.ttf";
  ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);
  for (const std::string& file :
       {outside, std::string("linked.ttf"), "../" + elsewhere.Path().substr(5) + "/face.ttf"}) {
    log.Clear();
    EXPECT_FALSE(Parse("<LOAD_FONT file=\"" + file + "\"/>" + kLabel)) << file;
    EXPECT_EQ(Count("LOAD_FONT, 'file': not a file inside the skin folders"), 1) << file;
    EXPECT_EQ(Count("Could not load font " + file), 1) << file << ::testing::PrintToString(Texts());
  }
  std::remove(link.c_str());
  EXPECT_TRUE(window.GetFakeSkinUI().fontFiles.empty()) << "nothing was loaded";
}

// A file that holds no font, or is too large to be read, loads nothing and is reported as a font that did not load.
TEST_F(SkinFontFileTest, AFileThatIsNoFontOrTooLargeDoesNotLoad) {
  const struct {
    const char* name;
    std::string bytes;
    long long size;
  } cases[] = {
      {"words.ttf", "no glyphs in here", 0},
      {"empty.ttf", "", 0},
      {"large.ttf", ReadFontFileSource(), 50LL << 20},  // a real font padded to 50 MB, refused by its size
  };
  for (const auto& c : cases) {
    const std::string path = folder + "/" + c.name;
    ASSERT_TRUE(WriteFontFile(path, c.bytes, c.size)) << c.name;
    log.Clear();
    EXPECT_FALSE(Parse(std::string("<LOAD_FONT file=\"") + c.name + "\"/>" + kLabel)) << c.name;
    EXPECT_EQ(Count("Could not load font " + path), 1) << c.name << ::testing::PrintToString(Texts());
    std::remove(path.c_str());
  }
}

// Thousands of LOAD_FONT lines on one file, in two skins: the file's faces are in the process's set once, counted
// by skin, and leave with the last skin that named it.
TEST_F(SkinFontFileTest, AFileNamedByManyLinesAndSkinsIsInTheProcesssFontsOnce) {
  const std::string path = Copy(folder + "/face.ttf");
  std::string lines;
  for (int i = 0; i < 6000; ++i) lines += R"(<LOAD_FONT file="face.ttf"/>)";
  ASSERT_TRUE(Parse(lines + kLabel)) << ::testing::PrintToString(Texts());
  const int faces = Orvel::Graphics::GetFontFileFaces(path.c_str());
  EXPECT_GT(faces, 0);
  EXPECT_EQ(Orvel::Graphics::GetFontFileUsers(path.c_str()), 1);
  ASSERT_TRUE(Parse(lines + kLabel));
  EXPECT_EQ(Orvel::Graphics::GetFontFileFaces(path.c_str()), faces);
  EXPECT_EQ(Orvel::Graphics::GetFontFileUsers(path.c_str()), 2);
  // Each skin's one load, undone as its data is cleared.
  std::vector<std::string>& loaded = window.GetFakeSkinUI().fontFiles;
  ASSERT_EQ(loaded, std::vector<std::string>(2, path));
  Orvel::Graphics::UnloadFontFile(path.c_str());
  EXPECT_EQ(Orvel::Graphics::GetFontFileFaces(path.c_str()), faces);
  Orvel::Graphics::UnloadFontFile(path.c_str());
  EXPECT_EQ(Orvel::Graphics::GetFontFileFaces(path.c_str()), 0);
  loaded.clear();
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning) + CountOfType(Orvel::Core::kMessageError), 0);
}

TEST_F(SkinFontFileTest, FontFilesPastTheSkinsCountAreLeftOutWithOneWarning) {
  const std::size_t bound = Orvel::AppEngine::CSkinBudgets::kFontFiles;
  std::string lines;
  for (std::size_t i = 0; i <= bound + 1; ++i) {
    Copy(folder + "/f" + std::to_string(i) + ".ttf");
    lines += "<LOAD_FONT file=\"f" + std::to_string(i) + ".ttf\"/>";
  }
  ASSERT_TRUE(Parse(lines + kLabel)) << ::testing::PrintToString(Texts());
  EXPECT_EQ(window.GetFakeSkinUI().fontFiles.size(), bound);
  EXPECT_EQ(Orvel::Graphics::GetFontFileUsers((folder + "/f" + std::to_string(bound) + ".ttf").c_str()), 0);
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning), 1);
  EXPECT_EQ(Count("2 font files left out: past the " + std::to_string(bound) +
                  " a skin may load (or the 64 of all "
                  "open skins), the first '" +
                  folder + "/f" + std::to_string(bound) + ".ttf'"),
            1)
      << ::testing::PrintToString(Texts());
}

// A collection's items load a file once for the skin, which keeps it while items come and go.
TEST_F(SkinFontFileTest, CollectionItemsLoadAFileOnceForTheSkin) {
  const std::string face = Copy(folder + "/face.ttf");
  ASSERT_TRUE(
      Parse(std::string(R"(<COLLECTION id="c" count="2"><LOAD_FONT file="face.ttf"/>)") + kLabel + "</COLLECTION>"))
      << ::testing::PrintToString(Texts());
  auto* items = Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::ICollection>(
      &window.GetFakeSkinUI().GetModel().GetObjects(), "c", false);
  ASSERT_NE(items, nullptr);
  for (const int count : {2, 0, 3}) {
    items->SetCount(count);
    EXPECT_EQ(window.GetFakeSkinUI().fontFiles, std::vector<std::string>{face}) << count;
    EXPECT_EQ(Orvel::Graphics::GetFontFileUsers(face.c_str()), 1) << count;
  }
  window.GetFakeSkinUI().Disconnect();
}

// Skins open at once count their own files: the process's set has a bound of its own, which a file already loaded
// does not need.
TEST_F(SkinFontFileTest, TheProcesssFontFilesHaveABoundOfTheirOwn) {
  for (int i = 0; i < 3; ++i) Copy(folder + "/g" + std::to_string(i) + ".ttf");
  Orvel::AppEngine::CSkinUIElementsHandlerTestAccess::GetContext(Handler()).GetFontFiles().processLimit = 2;
  ASSERT_TRUE(Parse(R"(<LOAD_FONT file="g0.ttf"/><LOAD_FONT file="g1.ttf"/>)"));
  ASSERT_TRUE(Parse(R"(<LOAD_FONT file="g1.ttf"/><LOAD_FONT file="g2.ttf"/>)")) << ::testing::PrintToString(Texts());
  EXPECT_EQ(window.GetFakeSkinUI().fontFiles,
            (std::vector<std::string>{folder + "/g0.ttf", folder + "/g1.ttf", folder + "/g1.ttf"}));
  EXPECT_EQ(Orvel::Graphics::GetFontFileUsers((folder + "/g1.ttf").c_str()), 2);
  EXPECT_EQ(Count("1 font files left out: past the 16 a skin may load (or the 2 of all open skins), the first '" +
                  folder + "/g2.ttf'"),
            1)
      << ::testing::PrintToString(Texts());
}

}  // namespace
}  // namespace OrvelTest

// What one skin may make as a whole: its pictures count against its budget once each however many elements name
// them, its collections' items included whenever they are made, and past the budget a picture is left out with one
// warning naming the first, the skin still built.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/ICollection.h"
#include "SkinEngine/parser/SkinParsingReport.h"
#include "SkinEngine/ui/SkinBudgets.h"
#include "graphics/resources/CResourcesManager.h"
#include "tests/images/PngFixtures.h"  // NOLINT(misc-include-cleaner)
#include "tests/skinui/SkinAttrFixture.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CSkinUIElementsHandlerTestAccess;

class SkinPictureBudgetTest : public SkinAttrTest {
 protected:
  static constexpr std::size_t kBytes = 32 * 32 * 4;
  SkinPictureBudgetTest() {
    PngSpec spec;
    spec.width = spec.height = 32;
    spec.pixel = {30, 90, 200};
    for (int i = 0; i < 4; ++i) {
      mFiles.push_back(folder + "/p" + std::to_string(i) + ".png");
      EXPECT_TRUE(WritePng(mFiles.back(), spec));
    }
    Budget().SetLimit(2 * kBytes);
  }
  ~SkinPictureBudgetTest() override {
    window.GetFakeSkinUI().Disconnect();
    for (const std::string& path : mFiles) std::remove(path.c_str());
  }
  Orvel::Graphics::CPictureBudget& Budget() {
    return CSkinUIElementsHandlerTestAccess::GetContext(Handler()).GetPictureBudget();
  }
  static const Orvel::Graphics::CGraphicResourcesManager& Cache() {
    return Orvel::GUI::CResourcesManager::GetInstance().GetGraphicResources();
  }
  static std::string Images(const std::vector<int>& files) {
    std::string body;
    for (const int i : files) body += "<IMAGE image=\"p" + std::to_string(i) + ".png\"/>";
    return body;
  }

 private:
  std::vector<std::string> mFiles;
};

TEST_F(SkinPictureBudgetTest, PicturesPastTheSkinsBudgetAreLeftOutWithOneWarning) {
  const std::uint64_t decodes = Cache().GetDecodeCount();
  // Two hundred elements on one file, then three more files: the budget takes two pictures.
  ASSERT_TRUE(Parse(Images(std::vector<int>(200, 0)) + Images({1, 2, 3, 2}))) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Budget().GetUsed(), 2 * kBytes);
  EXPECT_EQ(Cache().GetDecodeCount(), decodes + 2) << "the files past the budget are not decoded";
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageError), 0);
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning), 1) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Count("3 pictures left out: past the 0 MiB a skin's pictures may take decoded (or the " +
                  std::to_string(Orvel::AppEngine::CSkinBudgets::kLibraryPictureBytes >> 20) +
                  " MiB of all skins open in this build), the first '" + folder + "/p2.png'"),
            1)
      << ::testing::PrintToString(Texts());

  // The next skin has the whole budget again; what the cache holds is given without a second decode.
  ASSERT_TRUE(Parse(Images({2, 3, 0})));
  EXPECT_EQ(Cache().GetDecodeCount(), decodes + 4);
  EXPECT_EQ(Budget().GetRefusedCount(), 1u);
  EXPECT_EQ(Budget().GetFirstRefused(), folder + "/p0.png");
}

std::vector<std::string> gBoxes;
void RecordBox(Orvel::AppEngine::ESkinReportKind, Orvel::GUI::IWidget*, const char* text, const char*) {
  gBoxes.emplace_back(text != nullptr ? text : "");
}

// Each collection holds one item of one picture; the budget takes two pictures.
class SkinCollectionPictureBudgetTest : public SkinPictureBudgetTest {
 protected:
  SkinCollectionPictureBudgetTest() { Orvel::AppEngine::SetSkinMessageBoxShower(&RecordBox); }
  ~SkinCollectionPictureBudgetTest() override {
    Orvel::AppEngine::SetSkinMessageBoxShower(nullptr);
    gBoxes.clear();
  }
  static std::string Collections(int count) {
    std::string body = "<ROW>";
    for (int i = 0; i < 4; ++i) {
      body += "<COLLECTION id=\"c" + std::to_string(i) + "\" count=\"" + std::to_string(count) + "\">" + Images({i}) +
              "</COLLECTION>";
    }
    return body + "</ROW>";
  }
  Orvel::DataModel::ICollection* Find(int i) {
    return Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::ICollection>(
        &window.GetFakeSkinUI().GetModel().GetObjects(), ("c" + std::to_string(i)).c_str(), false);
  }
};

TEST_F(SkinCollectionPictureBudgetTest, ItemsMadeAtOpenCountAgainstTheSkinAndTheSkinWarnsOnce) {
  const std::uint64_t decodes = Cache().GetDecodeCount();
  ASSERT_TRUE(Parse(Collections(1))) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Budget().GetUsed(), 2 * kBytes);
  EXPECT_EQ(Budget().GetRefusedCount(), 2u);
  EXPECT_EQ(Cache().GetDecodeCount(), decodes + 2) << "the items' files past the skin's budget are not decoded";
  EXPECT_EQ(CountStartingWith("2 pictures left out:"), 1) << ::testing::PrintToString(Texts());
  EXPECT_TRUE(gBoxes.empty()) << "told in the skin's own report, not by the items";
}

// At the skin's own figure, in a skin read by a handler of its own (and let go before the test ends, so that the
// cache gives the pictures back): three one-item collections of big pictures (grey zeros, a few kilobytes on disk,
// each 55% of the budget decoded) take one; the others are neither decoded nor held.
TEST_F(SkinCollectionPictureBudgetTest, TheSkinsFigureTakesOneOfThreeBigPicturesInCollections) {
  using Orvel::AppEngine::CSkinBudgets;
  PngSpec spec;
  spec.colourType = 0;
  spec.pixel = {0};
  spec.width = spec.height = static_cast<int>(std::sqrt(0.55 * CSkinBudgets::kPictureBytes / 4));
  const std::size_t bytes =
      std::size_t{4} * static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height);
  ASSERT_TRUE(WritePng(folder + "/big0.png", spec));
  std::string body = "<ROW>";
  for (int i = 0; i < 3; ++i) {
    const std::string name = "big" + std::to_string(i) + ".png";
    // Copies: a picture is counted by its path.
    if (i > 0) {
      ASSERT_TRUE(WriteBytes(folder + "/" + name, ReadBytes(folder + "/big0.png")));
    }
    body += "<COLLECTION id=\"c" + std::to_string(i) + "\" count=\"1\"><IMAGE image=\"" + name + "\"/></COLLECTION>";
  }
  const std::string skin = Write(body + "</ROW>");
  const std::size_t held = Cache().GetDecodedBytes();
  {
    Orvel::CoreUtilities::CMemMessageLog ownLog;
    Orvel::AppEngine::CSkinParser ownParser(&ownLog);
    CFakeSkinWindow ownWindow(&ownLog);
    Orvel::AppEngine::CSkinUIFactory ownFactory(&ownLog, &ownParser, &ownWindow, nullptr);
    ASSERT_TRUE(ownFactory.Parse(skin.c_str()));
    EXPECT_EQ(CSkinUIElementsHandlerTestAccess::GetContext(ownFactory.GetHandler()).GetPictureBudget().GetUsed(),
              bytes);
    EXPECT_EQ(Cache().GetDecodedBytes(), held + bytes);
    int leftOut = 0;
    for (int i = 0; i < ownLog.GetEntryCount(); ++i) {
      const std::string text = ownLog.GetEntry(i).text.GetText();
      leftOut += text.rfind("2 pictures left out: past the 256 MiB a skin's pictures may take decoded", 0) == 0;
    }
    EXPECT_EQ(leftOut, 1);
    EXPECT_TRUE(gBoxes.empty());
    ownWindow.GetFakeSkinUI().Disconnect();
  }
  Orvel::GUI::CResourcesManager::GetInstance().Release(false);
  EXPECT_LE(Cache().GetDecodedBytes(), held);
  for (int i = 0; i < 3; ++i) std::remove((folder + "/big" + std::to_string(i) + ".png").c_str());
}

TEST_F(SkinCollectionPictureBudgetTest, ItemsMadeWhenACountGrowsCountAgainstTheSkinWithOneBox) {
  ASSERT_TRUE(Parse(Collections(0)));
  EXPECT_EQ(Budget().GetUsed(), 0u);
  const struct {
    int collection;
    std::size_t used;
    std::size_t boxes;
  } steps[] = {{0, kBytes, 0}, {1, 2 * kBytes, 0}, {2, 2 * kBytes, 1}, {3, 2 * kBytes, 1}};
  for (const auto& step : steps) {
    ASSERT_NE(Find(step.collection), nullptr);
    Find(step.collection)->SetCount(1);
    EXPECT_EQ(Budget().GetUsed(), step.used) << step.collection;
    ASSERT_EQ(gBoxes.size(), step.boxes) << step.collection;
  }
  EXPECT_NE(gBoxes[0].find("1 pictures left out: past the 0 MiB a skin's pictures may take decoded"), std::string::npos)
      << gBoxes[0];
  EXPECT_NE(gBoxes[0].find(folder + "/p2.png"), std::string::npos) << gBoxes[0];
  EXPECT_EQ(Budget().GetRefusedCount(), 2u);
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning), 0) << ::testing::PrintToString(Texts());
}

}  // namespace
}  // namespace OrvelTest

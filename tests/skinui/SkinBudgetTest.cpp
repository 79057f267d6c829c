// What one skin may make as a whole: its pictures count against its budget once each however many elements name
// them, and past the budget a picture is left out with one warning naming the first, the skin still built.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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
  EXPECT_EQ(Count("3 pictures left out: past the 0 MiB a skin's pictures may take decoded (or the 1024 MiB of all "
                  "open skins), the first '" +
                  folder + "/p2.png'"),
            1)
      << ::testing::PrintToString(Texts());

  // The next skin has the whole budget again; what the cache holds is given without a second decode.
  ASSERT_TRUE(Parse(Images({2, 3, 0})));
  EXPECT_EQ(Cache().GetDecodeCount(), decodes + 4);
  EXPECT_EQ(Budget().GetRefusedCount(), 1u);
  EXPECT_EQ(Budget().GetFirstRefused(), folder + "/p0.png");
}

}  // namespace
}  // namespace OrvelTest

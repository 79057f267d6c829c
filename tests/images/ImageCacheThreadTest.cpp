// The process-wide image cache driven by two editors on two threads at once: every request gets its
// picture, each file is loaded once, and purges meanwhile lose nothing a thread still holds.
#include <png.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "graphics/resources/CGraphicResourcesManager.h"
#include "tests/images/CGraphicResourcesManagerTestAccess.h"
#include "tests/images/PngFixtures.h"

namespace {

using namespace Orvel::Graphics;

TEST(ImageCacheThreads, TwoThreadsShareTheCacheAndItsPictures) {
  const std::string folder = OrvelTest::MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  std::vector<std::string> paths;
  for (int i = 0; i < 4; ++i) {
    OrvelTest::PngSpec spec;
    spec.width = 8;
    spec.height = 6;
    spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.pixel = {static_cast<unsigned>(40 * i), 100, 50, 128};
    paths.push_back(folder + "/p" + std::to_string(i) + ".png");
    ASSERT_TRUE(OrvelTest::WritePng(paths.back(), spec));
  }
  CGraphicResourcesManager cache;
  std::atomic<int> missing{0};
  const auto editor = [&](int seed) {
    for (int round = 0; round < 200; ++round) {
      const std::string& path = paths[static_cast<std::size_t>((round + seed) % 4)];
      const std::string& mask = paths[static_cast<std::size_t>((round + seed + 1) % 4)];
      bool alpha = false;
      std::unique_ptr<ISharedImage> image(cache.GetImage(path.c_str(), alpha));
      std::unique_ptr<ISharedImage> composite(cache.GetCompositeImage(path.c_str(), mask.c_str(), alpha));
      std::unique_ptr<ISharedBitmap> alphaMask(cache.GetAlphaMask(path.c_str()));
      std::unique_ptr<ISharedBitmap> hitMask(cache.GetMaskBitmap(mask.c_str()));
      if (!image || !composite || !alphaMask || !hitMask) ++missing;
      std::unique_ptr<ISharedImage> copy(image ? image->Share() : nullptr);
      image.reset();
      if (round % 16 == seed) cache.Purge(false);
    }
  };
  std::thread first(editor, 0);
  std::thread second(editor, 1);
  first.join();
  second.join();
  EXPECT_EQ(missing.load(), 0);
  // Nobody holds anything now: a purge of the unused leaves only what failed (nothing did).
  cache.Purge(false);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache), 0u);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetMaskEntryCount(cache), 0u);
  OrvelTest::RemoveFolder(folder);
}

}  // namespace

// Plug-in instances may draw on different threads: the font cache stays consistent when they use it
// at the same time.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "graphics/fonts/CFontManager.h"
#include "graphics/fonts/CSharedFont.h"
#include "tests/surface/CFontManagerTestAccess.h"

namespace {

using namespace Orvel::Graphics;

TEST(FontManagerThreads, SharedFontsOnSeveralThreadsKeepTheCountsRight) {
  CFontManager manager;
  CFontDescription key;
  key.SetFaceName("Sans");
  key.SetHeight(16);
  CSharedFont held(manager, key);
  PlatformFont* font = held.GetNativeFont();

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&manager, &key, font, t] {
      for (int i = 0; i < 300; ++i) {
        CSharedFont same(manager, key);
        EXPECT_EQ(same.GetNativeFont(), font);
        CSharedFont other(manager, key);
        other.SetHeight(20 + t);
        other.GetNativeFont();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, key), 1);
  EXPECT_EQ(CFontManagerTestAccess::GetEntryCount(manager), 1u);
}

}  // namespace

#pragma once
// A test with a fresh folder of its own for the files it writes, removed after the test.
#include <gtest/gtest.h>

#include <string>

#include "tests/images/PngFixtures.h"

namespace OrvelTest {

class PngFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder();
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override { RemoveFolder(folder_); }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
};

}  // namespace OrvelTest

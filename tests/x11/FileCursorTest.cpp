// Cursor files read on the library's connection: a good file gives a cursor, anything else none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/windowing/ICursor.h"
#include "platform/windowing/WindowUtils.h"
#include "platform/x11/CXFileCursor.h"
#include "platform/x11/CXLibraryConnection.h"
#include "tests/serialization/TempFolder.h"
#include "tests/support/CursorFiles.h"
#include "tests/x11/XServerSupport.h"

namespace {

using Orvel::GUI::INativeCursor;
namespace Utils = Orvel::GUI::PlatformGUIUtils;

TEST(FileCursor, AGoodFileLoadsAndABadOneGivesNone) {
  if (!OrvelTest::AnchorDisplay()) GTEST_SKIP() << "no X server";
  // A user of the library's connection, as a window of ours is.
  struct CUser {
    CUser() : connection(Orvel::GUI::X11::CXLibraryConnection::Get().Acquire()) {}
    ~CUser() { Orvel::GUI::X11::CXLibraryConnection::Get().Release(); }
    std::shared_ptr<Orvel::GUI::X11::CXConnection> connection;
  } user;
  ASSERT_TRUE(user.connection);
  OrvelTest::CTempFolder folder;
  const std::string good = OrvelTest::MakeCursorFile(24, 3, 0xFFFF0000u);
  const struct {
    const char* name;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"good.cursor", good, true},
      {"truncated.cursor", good.substr(0, good.size() - 100), false},
      {"header.cursor", good.substr(0, 10), false},
      {"empty.cursor", "", false},
      {"text.cursor", "a cursor in words, not in pixels", false},
      // A picture announced far larger than the file, which the reader would make before reading it.
      {"huge.cursor", OrvelTest::MakeCursorFile(24, 3, 0xFFFF0000u, 30000), false},
  };
  for (const auto& c : cases) {
    const std::string path = folder / c.name;
    ASSERT_TRUE(OrvelTest::CTempFolder::Write(path, c.bytes)) << c.name;
    const std::unique_ptr<INativeCursor> cursor(Utils::LoadCursorFromFile(path.c_str()));
    EXPECT_EQ(cursor != nullptr, c.loads) << c.name;
    if (cursor != nullptr) {
      EXPECT_NE(cursor->GetHandle(), 0u) << c.name;
    }
  }
  // Table entries that make the reader decode more than the file holds: refused from their counts.
  const struct {
    const char* name;
    std::string bytes;
  } bombs[] = {
      {"frames.cursor", OrvelTest::MakeSharedPictureCursorFile(24, std::vector<std::uint32_t>(257, 24))},
      {"pixels.cursor", OrvelTest::MakeSharedPictureCursorFile(1000, std::vector<std::uint32_t>(9, 24))},
      {"bomb.cursor", OrvelTest::MakeSharedPictureCursorFile(700, std::vector<std::uint32_t>(65536, 700))},
  };
  for (const auto& c : bombs) {
    const std::string path = folder / c.name;
    ASSERT_TRUE(OrvelTest::CTempFolder::Write(path, c.bytes)) << c.name;
    ASSERT_LE(c.bytes.size(), Orvel::GUI::X11::CXFileCursor::kMaxFileBytes) << c.name;
    EXPECT_EQ(std::unique_ptr<INativeCursor>(Utils::LoadCursorFromFile(path.c_str())), nullptr) << c.name;
  }
  // Larger than any cursor file is read at all.
  const std::string large = folder / "large.cursor";
  ASSERT_TRUE(OrvelTest::CTempFolder::Write(large, good));
  ASSERT_EQ(::truncate(large.c_str(), Orvel::GUI::X11::CXFileCursor::kMaxFileBytes + 1), 0);
  EXPECT_EQ(std::unique_ptr<INativeCursor>(Utils::LoadCursorFromFile(large.c_str())), nullptr);
  for (const char* path : {"", "/no/such/file.cursor", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(std::unique_ptr<INativeCursor>(Utils::LoadCursorFromFile(path)), nullptr);
  }
  EXPECT_EQ(std::unique_ptr<INativeCursor>(Utils::LoadCursorFromFile(folder.Path().c_str())), nullptr) << "a folder";
}

// Whoever loads them, the file cursors alive at once decode within the library's bound; a freed one gives its share
// back, and a caller's own bound is told what the file would take.
TEST(FileCursor, LiveFileCursorsShareOneBound) {
  if (!OrvelTest::AnchorDisplay()) GTEST_SKIP() << "no X server";
  using Orvel::GUI::X11::CXFileCursor;
  struct CUser {
    CUser() : connection(Orvel::GUI::X11::CXLibraryConnection::Get().Acquire()) {}
    ~CUser() {
      CXFileCursor::SetLiveDecodedLimit(CXFileCursor::kMaxLiveDecodedBytes);
      Orvel::GUI::X11::CXLibraryConnection::Get().Release();
    }
    std::shared_ptr<Orvel::GUI::X11::CXConnection> connection;
  } user;
  ASSERT_TRUE(user.connection);
  OrvelTest::CTempFolder folder;
  const std::string path = folder / "frames.cursor";
  // Four frames of 32 pixels: 16 KiB decoded.
  ASSERT_TRUE(OrvelTest::CTempFolder::Write(path, OrvelTest::MakeSharedPictureCursorFile(32, {32, 32, 32, 32})));
  constexpr std::uint64_t kBytes = 4 * 32 * 32 * 4;
  const std::uint64_t before = CXFileCursor::GetLiveDecodedBytes();
  CXFileCursor::SetLiveDecodedLimit(before + 2 * kBytes);
  std::uint64_t told = 0;
  EXPECT_EQ(std::unique_ptr<INativeCursor>(Utils::LoadCursorFromFile(path.c_str(), kBytes - 1, &told)), nullptr);
  EXPECT_EQ(told, kBytes);
  std::unique_ptr<INativeCursor> first(Utils::LoadCursorFromFile(path.c_str()));
  const std::unique_ptr<INativeCursor> second(Utils::LoadCursorFromFile(path.c_str()));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CXFileCursor::GetLiveDecodedBytes(), before + 2 * kBytes);
  EXPECT_EQ(std::unique_ptr<INativeCursor>(Utils::LoadCursorFromFile(path.c_str())), nullptr);
  first.reset();
  EXPECT_EQ(CXFileCursor::GetLiveDecodedBytes(), before + kBytes);
  EXPECT_NE(std::unique_ptr<INativeCursor>(Utils::LoadCursorFromFile(path.c_str())), nullptr);
  EXPECT_EQ(CXFileCursor::GetLiveDecodedBytes(), before + kBytes);
}

TEST(FileCursor, WhatAFileWouldDecodeIsCountedPerNominalSize) {
  using Orvel::GUI::X11::CXFileCursor;
  using Sizes = std::vector<std::uint32_t>;
  const struct {
    const char* name;
    std::string bytes;
    std::uint64_t pictures;
    std::uint64_t pixelBytes;
  } cases[] = {
      {"one picture", OrvelTest::MakeCursorFile(24, 3, 0xFFFF0000u), 1, 24 * 24 * 4},
      {"three frames of one size", OrvelTest::MakeSharedPictureCursorFile(32, Sizes(3, 32)), 3, 3 * 32 * 32 * 4},
      // The library decodes the entries of one size only: the larger size counts, not the sum.
      {"two sizes", OrvelTest::MakeSharedPictureCursorFile(16, Sizes{24, 48, 48, 24, 48}), 3, 3 * 16 * 16 * 4},
      // 2.7 MB on disk, 128 GB decoded.
      {"one picture under 65,536 entries", OrvelTest::MakeSharedPictureCursorFile(700, Sizes(65536, 700)), 65536,
       65536ull * 700 * 700 * 4},
      {"no cursor file", "Xcur, but no more", 0, 0},
  };
  for (const auto& c : cases) {
    const CXFileCursor::CDecodeCount count = CXFileCursor::CountDecode(c.bytes);
    EXPECT_EQ(count.pictures, c.pictures) << c.name;
    EXPECT_EQ(count.bytes, c.pixelBytes) << c.name;
  }
}

}  // namespace

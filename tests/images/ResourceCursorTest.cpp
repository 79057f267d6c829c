// Cursor files never give a cursor here; a system cursor is a cursor object over a native one.
#include <gtest/gtest.h>

#include <memory>

#include "gui/native/ResourceCursors.h"

namespace {

TEST(ResourceCursors, FilesGiveNoneAndSystemCursorsHoldANativeCursor) {
  EXPECT_EQ(Orvel::GUI::CreateCursorFromFile("arrow.cur"), nullptr);
  EXPECT_EQ(Orvel::GUI::CreateCursorFromFile(nullptr), nullptr);
  const std::unique_ptr<Orvel::GUI::CCursor> cursor(Orvel::GUI::CreateSystemCursor(0));
  // Without a display there is no native cursor and so no cursor object.
  if (cursor != nullptr) {
    EXPECT_NE(cursor->GetNativeCursor(), nullptr);
  }
}

}  // namespace

// Shared cursors: clones share one platform cursor, released once with the last holder.
#include <gtest/gtest.h>

#include <memory>

#include "gui/cursors/CCursor.h"

namespace {

using namespace Orvel::GUI;

// Counts its destruction through a pointer into the test, so the result can still be read once the
// cursor object is gone. The counter has to outlive every holder of the cursor.
struct CFakeCursor : INativeCursor {
  explicit CFakeCursor(int* releases) : releases(releases) {}
  ~CFakeCursor() override { ++*releases; }
  std::uintptr_t GetHandle() const override { return 42; }
  int* releases;
};

TEST(Cursor, ClonesShareTheCursorAndReleaseItOnce) {
  int releases = 0;
  auto* native = new CFakeCursor(&releases);
  auto first = std::make_unique<CCursor>(native);
  std::unique_ptr<ICursor> second(first->Clone());
  std::unique_ptr<ICursor> third(second->Clone());
  // The original goes first on purpose: the clones must hold the cursor themselves rather than
  // reach it through the object they were cloned from.
  first.reset();
  EXPECT_EQ(second->GetNativeCursor(), native);
  EXPECT_EQ(third->GetNativeCursor(), native);
  second.reset();
  EXPECT_EQ(releases, 0);
  third.reset();
  EXPECT_EQ(releases, 1);
}

TEST(Cursor, AttachLeavesClonesTheirCursor) {
  int oldReleases = 0;
  int newReleases = 0;
  auto* old = new CFakeCursor(&oldReleases);
  auto* fresh = new CFakeCursor(&newReleases);
  CCursor cursor(old);
  std::unique_ptr<ICursor> clone(cursor.Clone());
  // Attach gives up only this holder's share. The clone still holds old, so its count stays 0
  // until clone.reset() makes it 1.
  cursor.Attach(fresh);
  EXPECT_EQ(cursor.GetNativeCursor(), fresh);
  EXPECT_EQ(clone->GetNativeCursor(), old);
  EXPECT_EQ(oldReleases, 0);
  clone.reset();
  EXPECT_EQ(oldReleases, 1);
  // Attaching the cursor already held keeps it instead of freeing it.
  cursor.Attach(fresh);
  EXPECT_EQ(cursor.GetNativeCursor(), fresh);
  EXPECT_EQ(newReleases, 0);
  // Attaching null gives up the only share of fresh, so its count rises here and not at the end of
  // the scope.
  cursor.Attach(nullptr);
  EXPECT_EQ(newReleases, 1);
  EXPECT_EQ(cursor.GetNativeCursor(), nullptr);
}

TEST(Cursor, ACursorWithoutPlatformCursorClonesIntoAnEmptyOne) {
  CCursor empty;
  std::unique_ptr<ICursor> clone(empty.Clone());
  EXPECT_EQ(clone->GetNativeCursor(), nullptr);
}

}  // namespace

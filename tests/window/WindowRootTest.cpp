// The window root before any window exists: stored state, notifications, the content widget's life.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/native/CIsolationWidget.h"
#include "tests/window/WindowSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DSize;
using OrvelTest::CLogCommand;
using OrvelTest::CRecordingWindow;
using OrvelTest::Log;

// A content widget that tells when it is deleted.
struct CContent : public CIsolationWidget {
  // The count belongs to the test, not to the content. It must outlive every CContent that points
  // to it, because the destructor writes through the pointer.
  explicit CContent(int* deleted) : deletedCount(deleted) {}
  ~CContent() override { ++*deletedCount; }
  int* deletedCount;
};

TEST(WindowRoot, StateBeforeTheWindowExists) {
  CRecordingWindow window;
  window.SetSize(C2DSize(400, 300));
  // Without a native window the size is only a request: GetSize stays at zero while
  // GetRequestedSize already holds 400 x 300.
  EXPECT_EQ(window.GetSize(), C2DSize(0, 0));
  EXPECT_EQ(window.GetRequestedSize(), C2DSize(400, 300));
  EXPECT_STREQ(window.GetTitle(), "");
  window.SetTitle("Fine edit");
  window.SetTitle("Setup – µ");
  EXPECT_STREQ(window.GetTitle(), "Setup – µ");
  window.SetTitle(nullptr);
  EXPECT_STREQ(window.GetTitle(), "");
  EXPECT_FALSE(window.IsCreated());
  EXPECT_EQ(window.GetNativeHandle(), nullptr);
  window.Close();  // nothing to close
  EXPECT_TRUE(window.log.empty());
}

TEST(WindowRoot, ChangesNotifyOnlyWhenTheValueChanges) {
  CRecordingWindow window;
  Log log;
  CLogCommand opacity(log, "opacity"), visible(log, "visible"), enabled(log, "enabled");
  window.GetOpacityEvent()->AddListener(&opacity);
  window.GetVisibleEvent()->AddListener(&visible);
  window.GetEnableEvent()->AddListener(&enabled);
  window.SetOpacity(0.5f);
  window.SetOpacity(0.5f);
  window.Show(true);
  window.Enable(true);
  window.Enable(false);
  window.Show(false);
  // One entry for each real change. The second 0.5 is a repeat, and Show(true) and Enable(true)
  // match the starting state, so four of the six calls notify.
  EXPECT_EQ(log, (Log{"opacity", "enabled", "visible"}));

  const struct {
    float asked, stored;
  } clamps[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}, {NAN, 1.0f}, {INFINITY, 1.0f}, {-INFINITY, 0.0f}};
  for (const auto& c : clamps) {
    window.SetOpacity(c.asked);
    // The comparison is exact, so NAN has to be turned into 1.0: a stored NAN would be unequal
    // even to itself.
    EXPECT_EQ(window.GetOpacity(), c.stored) << c.asked;
  }
}

TEST(WindowRoot, OwnedContentIsDeletedUnownedKept) {
  int deleted = 0;
  CContent kept(&deleted);
  {
    CRecordingWindow window;
    window.SetContent(new CContent(&deleted), true);
    window.SetContent(new CContent(&deleted), true);  // replacing owned content deletes it
    EXPECT_EQ(deleted, 1);
    IWidget* current = window.GetContent();
    // Deleting the old content without comparing pointers first would leave the window holding a
    // dead widget here.
    window.SetContent(current, true);  // the same widget again stays
    EXPECT_EQ(deleted, 1);
    window.SetContent(&kept, false);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(window.GetContent(), &kept);
  }
  EXPECT_EQ(deleted, 2);  // the unowned widget outlived the window

  CRecordingWindow window;
  window.SetContent(new CContent(&deleted), true);
  window.Destroy();  // no window: nothing happens to the content
  // The window still owns this content and deletes it at the end of the scope, after this check.
  EXPECT_EQ(deleted, 2);
}

TEST(WindowRoot, UnownedContentDeletedByItsOwnerIsForgotten) {
  int deleted = 0;
  CRecordingWindow window;
  auto* content = new CContent(&deleted);
  window.SetContent(content, false);
  delete content;
  EXPECT_EQ(window.GetContent(), nullptr);
  // Replacing content must not reach for the widget deleted above, so the count stays at 1.
  window.SetContent(nullptr, false);
  EXPECT_EQ(deleted, 1);
}

}  // namespace

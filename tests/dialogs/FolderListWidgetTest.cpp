// The folder list of our dialogs in a tree of views without a window: selection over disabled rows,
// keys, clicks and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/dialogs/CFolderListWidget.h"
#include "gui/events/CInputEvents.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"

namespace OrvelTest {
namespace {

using namespace Orvel::GUI;
using Dialogs::CFolderListWidget;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

// Both callbacks write to one log, so their order relative to each other is checked too.
class CRecordingHandler final : public CFolderListWidget::IHandler {
 public:
  void OnRowSelected(int index) override { log.push_back("select " + std::to_string(index)); }
  void OnRowActivated(int index) override { log.push_back("activate " + std::to_string(index)); }
  std::vector<std::string> log;
};

class FolderList : public testing::Test {
 protected:
  void SetUp() override {
    loop.BindToCurrentThread();
    content.SetSize(C2DSize(300, 200));
    content.Create(&root);
    // Room for four rows.
    list.SetSize(C2DSize(200, 4 * CFolderListWidget::kRowHeight + 2));
    ASSERT_TRUE(list.Create(content));
    list.SetHandler(&handler);
  }
  // The handler is declared after the list and so is destroyed before it. Without this the list
  // would hold a dangling pointer during its own destruction.
  void TearDown() override { list.SetHandler(nullptr); }

  static std::vector<CFolderListWidget::CRow> Rows(const std::string& pattern) {
    // 'F' an enabled folder, 'f' an enabled file, '-' a disabled entry.
    std::vector<CFolderListWidget::CRow> rows;
    for (char c : pattern) rows.push_back({std::string(1, c), c == 'F', c != '-'});
    return rows;
  }
  // The key is delivered only if the list accepts it, so a refused key leaves no trace in the log.
  void Press(std::uint8_t key) {
    CInputMessage message;
    message.kind = EInputKind::kKeyDown;
    message.key = key;
    const CKeyEvent event(message);
    IKeyboardTarget* target = list.GetKeyboardTarget();
    if (target->AcceptsKey(event)) target->OnKeyDown(event);
  }
  void Click(int row, int count) {
    CInputMessage message;
    // Adds one pixel for the top edge and five to land inside the row. Rows count from the first
    // visible one, so the row has to be in view when this is called.
    message.position = C2DPoint(20, 1 + (row - list.GetFirstVisible()) * CFolderListWidget::kRowHeight + 5);
    message.clickCount = count;
    const CMouseEvent event(message, true, false, false);
    list.GetMouseTarget()->OnLeftButtonDown(event);
    // A double click is sent as one press followed by the double click event, so on an enabled row
    // it logs one selection and one activation.
    if (count == 2) list.GetMouseTarget()->OnLeftDoubleClick(event);
  }

  CRunLoop loop;
  CViewNode root{C2DRectangle(0, 0, 300, 200)};
  CCustomWidget content;
  CFolderListWidget list;
  CRecordingHandler handler;
};

// In "F-f-" the first Down selects row 0, the second skips row 1 to reach 2, and the third finds
// only the disabled row 3 and stays.
TEST_F(FolderList, ArrowsSkipDisabledRowsAndStopAtTheEnds) {
  list.SetRows(Rows("F-f-"));
  struct Step {
    std::uint8_t key;
    int selected;
  };
  const Step steps[] = {{KeyCodes::kDown, 0}, {KeyCodes::kDown, 2}, {KeyCodes::kDown, 2},
                        {KeyCodes::kUp, 0},   {KeyCodes::kUp, 0},   {KeyCodes::kPageDown, 2}};
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(list.GetSelected(), step.selected) << int(step.key);
  }
  // Six keys give four entries: a key that does not move the selection does not notify the
  // handler.
  EXPECT_EQ(handler.log, (std::vector<std::string>{"select 0", "select 2", "select 0", "select 2"}));
}

TEST_F(FolderList, ClicksSelectAndActivateOnlyEnabledRowsAndReturnFollowsTheSwitch) {
  list.SetRows(Rows("Ff-"));
  Click(2, 1);
  EXPECT_EQ(list.GetSelected(), -1);
  Click(1, 1);
  Click(1, 2);
  Click(2, 2);
  Press(KeyCodes::kReturn);
  list.SetActivateOnReturn(false);
  Press(KeyCodes::kReturn);
  // Clicking a row that is already selected reports it again, unlike an arrow key that cannot
  // move. The double click on disabled row 2 adds nothing and keeps row 1 selected, as the Return
  // after it shows. Selecting row 2 directly, below, clears the selection instead.
  EXPECT_EQ(handler.log, (std::vector<std::string>{"select 1", "select 1", "activate 1", "activate 1"}));
  list.Select(2);
  EXPECT_EQ(list.GetSelected(), -1) << "a disabled row cannot be selected";
}

TEST_F(FolderList, TheSelectionScrollsIntoViewAndNewRowsStartAtTheTop) {
  list.SetRows(Rows("ffffffffff"));
  list.Select(7);
  // Four rows fit, so showing row 7 at the bottom makes 7 - 3 = 4 the first visible row.
  EXPECT_EQ(list.GetFirstVisible(), 4);
  EXPECT_TRUE(list.GetRowRect(3).IsEmpty());
  EXPECT_EQ(list.RowAt(C2DPoint(20, 1 + 3 * CFolderListWidget::kRowHeight)), 7);
  Press(KeyCodes::kUp);
  Press(KeyCodes::kUp);
  Press(KeyCodes::kUp);
  Press(KeyCodes::kUp);
  EXPECT_EQ(list.GetSelected(), 3);
  // Rows 6, 5 and 4 were already in view, so only the last step up scrolls, and by a single row.
  EXPECT_EQ(list.GetFirstVisible(), 3);
  list.SetRows(Rows("ff"));
  EXPECT_EQ(list.GetFirstVisible(), 0);
  EXPECT_EQ(list.GetSelected(), -1);
  // Two rows leave the fourth line of the list blank, and a point there hits no row.
  EXPECT_EQ(list.RowAt(C2DPoint(20, 1 + 3 * CFolderListWidget::kRowHeight)), -1);
}

}  // namespace
}  // namespace OrvelTest

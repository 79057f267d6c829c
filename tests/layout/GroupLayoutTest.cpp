/*
 * Checks the sizes and positions a group gives its children as a row, a column or a stack. Most
 * tests describe the children as plain records; a shared helper turns these into leaves, adds
 * them, switches layout on and places the group at the origin. The results are then read from the
 * leaves, in the order the children were listed. Widths are fixed where free space, ratios or
 * wrapping matter, since an automatic width would simply follow the content.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LayoutTestSupport.h"

using namespace Orvel;
using namespace Orvel::Layout;
using OrvelTest::Leaf;
using OrvelTest::Options;

namespace {

// The defaults describe a rigid child: no flex, and a negative ratio, which means its own width is
// kept.
struct Child {
  int width;
  int height;
  float flex = 0.0f;
  float widthRatio = -1.0f;
  bool display = true;
};

// Builds a group with the given children, arranges it at the origin and answers the children.
std::vector<CGroupLayoutCell*> Arrange(CGroupLayoutCell& group, const std::vector<Child>& children) {
  std::vector<CGroupLayoutCell*> cells;
  for (const Child& c : children) {
    CGroupLayoutCell* leaf = Leaf(c.width, c.height);
    leaf->SetDisplay(c.display);
    group.AddCell(leaf, Options(c.widthRatio, -1.0f, c.flex), 1);
    cells.push_back(leaf);
  }
  // Layout is switched on only after all the children are in, so the placing below works on the
  // complete group.
  group.EnableLayout(true);
  group.SetPosition({0, 0});
  return cells;
}

}  // namespace

TEST(GroupLayout, RowMeasuresChildrenSpacingAndMargins) {
  CGroupLayoutCell row(0, 0, 4, 2, 5, kRow);
  Arrange(row, {{10, 8}, {20, 12}, {30, 6}});
  // Width is 4 + 10 + 5 + 20 + 5 + 30 + 4 = 78; height is the tallest child plus both margins, 2 +
  // 12 + 2 = 16.
  EXPECT_EQ(row.GetSize(), Core::C2DSize(78, 16));
}

// Shares are whole pixels, and the fraction lost in one child is carried to the next. In the
// second case 10 pixels over three children run up to 3.33, 6.67 and 10, which round to 3, 7 and
// 10, so the children gain 3, 4 and 3.
TEST(GroupLayout, FlexSharesFreeSpaceWithCarry) {
  struct Case {
    int rowWidth;
    std::vector<Child> children;
    std::vector<int> widths;
  };
  const std::vector<Case> cases = {
      {100, {{10, 5, 1}, {30, 5, 2}}, {30, 70}},                 // share 20: +20, +40
      {40, {{10, 5, 1}, {10, 5, 1}, {10, 5, 1}}, {13, 14, 13}},  // the odd pixel goes to the middle
      {30, {{20, 5, 1}, {20, 5, 1}}, {15, 15}},                  // free space -10: each shrinks by 5
  };
  for (const Case& c : cases) {
    CGroupLayoutCell row(c.rowWidth, 0, 0, 0, 0, kRow);
    row.SetAutoWidth(false);
    const auto cells = Arrange(row, c.children);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i]->GetSize().width, c.widths[i]) << c.rowWidth << " child " << i;
    }
  }
}

TEST(GroupLayout, RatioIsAFractionOfTheInnerWidth) {
  CGroupLayoutCell row(110, 0, 5, 0, 0, kRow);
  row.SetAutoWidth(false);
  const auto cells = Arrange(row, {{10, 10, 0.0f, 0.5f}});
  // The margins come off first: (110 - 10) * 0.5 = 50, not 55.
  EXPECT_EQ(cells[0]->GetSize().width, 50);
}

TEST(GroupLayout, ReflowWrapsOntoLines) {
  CGroupLayoutCell row(110, 0, 5, 0, 10, kRow);  // room 100
  row.SetAutoWidth(false);
  row.SetReflow(true);
  // The first two fill the room exactly, 60 + 10 + 30 = 100, and an exact fit does not wrap. The
  // third starts a new line.
  const auto cells = Arrange(row, {{60, 10}, {30, 10}, {30, 10}});
  // Child positions do not include the group's margin of 5.
  EXPECT_EQ(cells[0]->GetPosition(), Core::C2DPoint(0, 0));
  EXPECT_EQ(cells[1]->GetPosition(), Core::C2DPoint(70, 0));
  EXPECT_EQ(cells[2]->GetPosition(), Core::C2DPoint(0, 10));
  EXPECT_EQ(row.GetSize(), Core::C2DSize(110, 20));

  // The first child of a line is always taken, even wider than the room.
  CGroupLayoutCell narrow(20, 0, 0, 0, 0, kRow);
  narrow.SetAutoWidth(false);
  narrow.SetReflow(true);
  const auto wide = Arrange(narrow, {{50, 10}, {50, 10}});
  EXPECT_EQ(wide[1]->GetPosition(), Core::C2DPoint(0, 10));
}

TEST(GroupLayout, ReflowedFlexStretchesOnlyInsideItsLine) {
  CGroupLayoutCell row(100, 0, 0, 0, 0, kRow);
  row.SetAutoWidth(false);
  row.SetReflow(true);
  // Together the children need 120 of 100, so they part before flex is applied.
  const auto cells = Arrange(row, {{60, 10, 1}, {60, 10}});
  // Each child is alone on its line; the flexible one fills its line.
  EXPECT_EQ(cells[0]->GetSize().width, 100);
  EXPECT_EQ(cells[1]->GetSize().width, 60);
  EXPECT_EQ(cells[1]->GetPosition().y, 10);
}

TEST(GroupLayout, AlignmentPositionsStacksAndHiddenChildren) {
  CGroupLayoutCell column(20, 0, 0, 0, 0, kColumn);
  column.SetAutoWidth(false);
  const auto centred = Arrange(column, {{11, 5}});
  // The spare width is 20 - 11 = 9, and half of it is 4.
  EXPECT_EQ(centred[0]->GetPosition().x, 4);  // halving truncates

  CGroupLayoutCell stack(50, 30, 0, 0, 0, kStack);
  stack.SetAutoSize(false);
  const auto filled = Arrange(stack, {{10, 10, 2}, {10, 10, 1}});
  EXPECT_EQ(filled[0]->GetSize(), Core::C2DSize(50, 30));
  // In a stack, flex is measured against the largest one. The free space is 40 by 20; flex 1 of 2
  // takes half, so 10 + 20 wide and 10 + 10 high.
  EXPECT_EQ(filled[1]->GetSize(), Core::C2DSize(30, 20));

  CGroupLayoutCell row(0, 0, 0, 0, 5, kRow);
  const auto hidden = Arrange(row, {{10, 10}, {20, 40, 0.0f, -1.0f, false}, {30, 10}});
  // The hidden child takes neither width, height nor spacing: 10 + 5 + 30 = 45, and its height of
  // 40 is ignored.
  EXPECT_EQ(row.GetSize(), Core::C2DSize(45, 10));
  EXPECT_EQ(hidden[1]->GetPosition(), Core::C2DPoint(0, 0));
  EXPECT_EQ(hidden[2]->GetPosition().x, 15);

  // A set position restarts the running width.
  CGroupLayoutCell positioned(0, 0, 0, 0, 0, kRow);
  auto* first = Leaf(10, 10);
  auto* second = Leaf(10, 10);
  auto* third = Leaf(10, 10);
  positioned.AddCell(first, CLayoutOptions(), 1);
  positioned.AddCell(second, CLayoutOptions(), 1)->SetHPosition(5);
  positioned.AddCell(third, CLayoutOptions(), 1);
  positioned.EnableLayout(true);
  positioned.SetPosition({0, 0});
  EXPECT_EQ(second->GetPosition().x, 5);
  // The third child follows the moved one, 5 + 10 = 15, and the row ends at 25 rather than 30.
  EXPECT_EQ(third->GetPosition().x, 15);
  EXPECT_EQ(positioned.GetSize().width, 25);
}

TEST(GroupLayout, InsertionPointAndOptionChanges) {
  CGroupLayoutCell row(0, 0, 0, 0, 0, kRow);
  auto* a = Leaf(10, 10);
  auto* b = Leaf(20, 10);
  auto* c = Leaf(30, 10);
  row.AddCell(a, CLayoutOptions(), 1);
  row.AddCell(c, CLayoutOptions(), 1);
  row.SetInsertAfter(a);
  EXPECT_EQ(row.GetInsertAfter(), a);
  ILayoutOptions* options = row.AddCell(b, CLayoutOptions(), 1);
  // The insertion point moves on to the cell just added, so further cells would follow b.
  EXPECT_EQ(row.GetInsertAfter(), b);
  row.EnableLayout(true);
  row.SetPosition({0, 0});
  EXPECT_EQ(b->GetPosition().x, 10);
  EXPECT_EQ(c->GetPosition().x, 30);

  // Zero is a real ratio, unlike the negative default: b shrinks to nothing and the row to 10 + 0
  // + 30 = 40.
  options->SetWidth(0.0f);  // changing a record's options relayouts the group
  EXPECT_EQ(b->GetSize().width, 0);
  EXPECT_EQ(row.GetSize().width, 40);

  row.SetInsertAfter(nullptr);
  EXPECT_EQ(row.GetInsertAfter(), nullptr);
  row.RemoveAllCells();
  EXPECT_EQ(row.GetSize(), Core::C2DSize(0, 0));
}

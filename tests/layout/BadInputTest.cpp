// Skins are untrusted: whatever numbers they give, arranging ends with sizes and positions in the
// int range, without undefined behaviour and without recursion deeper than the tree.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "LayoutTestSupport.h"
#include "gui/layout/CTableLayoutCell.h"

using namespace Orvel;
using namespace Orvel::Layout;
using OrvelTest::Leaf;
using OrvelTest::Options;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kMaxInt = std::numeric_limits<int>::max();
// Not constexpr like its neighbours, because std::nanf is an ordinary function.
const float kNaN = std::nanf("");

// The finite mark separates values that must be ignored, leaving the natural size, from numbers
// such as 1e30 that are valid floats but far beyond the int range.
struct Hostile {
  float value;
  bool finite;
};
const std::vector<Hostile> kHostile = {{kNaN, false}, {kInf, false}, {-kInf, false}, {1e30f, true}, {-1e30f, true}};

}  // namespace

TEST(LayoutBadInput, NonFiniteRatiosAndFlexLeaveTheNaturalSize) {
  for (ELayoutType type : {kRow, kColumn, kStack}) {
    for (const Hostile& h : kHostile) {
      CGroupLayoutCell group(100, 100, 3, 3, 2, type);
      // Keeps the group at 100 by 100 so that there is space to share. In a row that is 100 less 6
      // for margins, 4 for spacing and 30 for the children, leaving 60 for the flexible ones.
      group.SetAutoSize(false);
      CGroupLayoutCell* ratio = Leaf(10, 10);
      CGroupLayoutCell* flex = Leaf(10, 10);
      CGroupLayoutCell* plain = Leaf(10, 10);
      group.AddCell(ratio, Options(h.value, h.value), 1);
      group.AddCell(flex, Options(-1, -1, h.value), 1);
      group.AddCell(plain, Options(-1, -1, 1), 1);
      group.EnableLayout(true);
      group.SetPosition({0, 0});
      // An exact size is demanded only for NaN and the infinities; a finite huge value may stretch
      // or shrink the cell.
      if (!h.finite) {
        EXPECT_EQ(ratio->GetSize(), Core::C2DSize(10, 10)) << type << " " << h.value;
        EXPECT_EQ(flex->GetSize(), Core::C2DSize(10, 10)) << type << " " << h.value;
      }
      for (ILayoutCell* cell : {static_cast<ILayoutCell*>(ratio), static_cast<ILayoutCell*>(flex)}) {
        (void)cell->GetSize();  // whatever it is, it was formed without overflow
      }
    }
  }
}

// Every sum here leaves the int range. Even a stack, which does not add up its children, needs
// 1000000000 plus two margins of the same size, or 3000000000 against a limit of 2147483647.
TEST(LayoutBadInput, HugeMarginsSpacingsAndTableValues) {
  for (int big : {1000000000, -1000000000}) {
    for (ELayoutType type : {kRow, kColumn, kStack}) {
      for (bool reflow : {false, true}) {
        CGroupLayoutCell group(0, 0, big, big, big, type);
        group.SetReflow(reflow);
        for (int i = 0; i < 5; ++i) group.AddCell(Leaf(big, big), Options(-1, -1, 1), 1);
        group.EnableLayout(true);
        group.SetPosition({big, big});
        group.SetOffset({big, big});
        // Sums beyond the int range saturate; none wraps round to the other sign.
        const Core::C2DSize size = group.GetSize();
        if (big > 0) {
          EXPECT_EQ(size, Core::C2DSize(kMaxInt, kMaxInt)) << type << " " << reflow;
        } else {
          // For negative input only the sign is fixed, not the exact size.
          EXPECT_LE(size.width, 0) << type << " " << reflow;
          EXPECT_LE(size.height, 0) << type << " " << reflow;
        }
      }
    }
    CTableLayoutCell table(big, big, big, big, big, big);
    table.SetAutoSize(false);
    // The rows pile up in one table, which is arranged once after the loop, so all the bad values
    // meet in the same columns.
    for (const Hostile& h : kHostile) {
      table.AddRow({h.value, -1, h.value});
      table.AddCell(Leaf(big, big), Options(h.value, h.value, h.value), 1);
      // The negated value puts the opposite sign in the next column; NaN stays NaN.
      table.AddCell(Leaf(10, 10), Options(-1, -1, -h.value), 1);
      table.AddCell(Leaf(10, 10), Options(-1, -1, -1), 1);  // a column whose largest flex is 0
    }
    table.EnableLayout(true);
    table.SetPosition({big, big});
    EXPECT_EQ(table.GetSize(), Core::C2DSize(big, big));  // not auto-sized: it keeps the size it was given
  }
}

TEST(LayoutBadInput, NullChildrenAndMissingRows) {
  CGroupLayoutCell group(0, 0, 0, 0, 0, kRow);
  EXPECT_EQ(group.AddCell(nullptr, CLayoutOptions(), 1), nullptr);
  group.RemoveCell(nullptr, true);
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(table.AddCell(nullptr, CLayoutOptions(), 1), nullptr);
  // The table refuses this cell both times by returning null, so the test keeps ownership and
  // frees it.
  std::unique_ptr<CGroupLayoutCell> orphan(Leaf(1, 1));
  // No row has been added yet, so there is nowhere to put a cell.
  EXPECT_EQ(table.AddCell(orphan.get(), CLayoutOptions(), 1), nullptr);
  table.AddRow({});
  table.SetInsertAfterRow(nullptr);  // the insertion point at the front: no current row
  EXPECT_EQ(table.AddCell(orphan.get(), CLayoutOptions(), 1), nullptr);
  table.EnableLayout(true);
  table.SetPosition({0, 0});  // rows without cells: nothing to place
  EXPECT_EQ(table.GetSize(), Core::C2DSize(0, 0));
}

TEST(LayoutBadInput, ManyChildrenAndDeepNesting) {
  CGroupLayoutCell row(0, 0, 1, 1, 1, kRow);
  for (int i = 0; i < 10000; ++i) row.AddCell(Leaf(3, 2), Options(-1, -1, i % 2), 1);
  row.EnableLayout(true);
  row.SetPosition({0, 0});
  // Two margins of 1, 10000 cells 3 wide and 9999 gaps of 1 give 40001. The row takes its natural
  // width, so flex has no free space to add.
  EXPECT_EQ(row.GetSize(), Core::C2DSize(2 + 10000 * 3 + 9999, 4));

  CGroupLayoutCell root(0, 0, 1, 1, 0, kColumn);
  CGroupLayoutCell* parent = &root;
  CGroupLayoutCell* deepest = nullptr;
  for (int depth = 0; depth < 200; ++depth) {
    // Rows and columns alternate, and every seventh level may wrap, so the nesting passes through
    // both directions and both ways of arranging.
    auto* next = new CGroupLayoutCell(0, 0, 1, 1, 0, depth % 2 ? kRow : kColumn);
    next->SetReflow(depth % 7 == 0);
    parent->AddCell(next, Options(-1, -1, 1), 1);
    parent = deepest = next;
  }
  deepest->AddCell(Leaf(5, 5), CLayoutOptions(), 1);
  root.EnableLayout(true);
  root.SetPosition({0, 0});
  // The root and 200 nested groups each add a margin of 1 on both sides of the 5 by 5 leaf: 5 +
  // 402 = 407.
  EXPECT_EQ(root.GetSize(), Core::C2DSize(5 + 2 * 201, 5 + 2 * 201));
  deepest->SetHMargin(2);  // a leaf's change climbs to the root
  // The margin grew from 1 to 2 on both sides, so the root is 2 wider, without the test asking for
  // a new layout.
  EXPECT_EQ(root.GetSize().width, 5 + 2 * 201 + 2);
}

/*
 * Checks how a table turns rows of cells into column widths, row heights and positions. AddRow
 * opens a row and AddCell fills it at the current insertion point, so the order of the calls
 * decides the grid. The tests fill a table first, then ArrangeTable switches the layout on and
 * places it, and sizes and positions are read after that. In the constructor the fourth number is
 * the vertical margin, and the last two are the gaps between columns and between rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LayoutTestSupport.h"
#include "gui/layout/CTableLayoutCell.h"

using namespace Orvel;
using namespace Orvel::Layout;
using OrvelTest::Leaf;
using OrvelTest::Options;
using Row = CTableLayoutCell::CRowValues;

namespace {

// Hands the leaf to the table and returns a borrowed pointer for later checks. It needs a current
// row: without one AddCell returns null and the expectation fails.
CGroupLayoutCell* Add(CTableLayoutCell& table, int width, int height,
                      const CLayoutOptions& options = CLayoutOptions()) {
  CGroupLayoutCell* leaf = Leaf(width, height);
  EXPECT_NE(table.AddCell(leaf, options, 1), nullptr);
  return leaf;
}

void ArrangeTable(CTableLayoutCell& table) {
  table.EnableLayout(true);
  table.SetPosition({0, 0});
}

}  // namespace

TEST(TableLayout, ColumnsAreAsWideAsTheirWidestDisplayedCell) {
  CTableLayoutCell table(0, 0, 0, 0, 2, 0);
  table.AddRow({});
  Add(table, 10, 5);
  Add(table, 40, 5);
  table.AddRow({});
  Add(table, 30, 5);
  Add(table, 20, 5);
  ArrangeTable(table);
  // The widest cells are 30 in the first column and 40 in the second, with one gap of 2 between
  // them.
  EXPECT_EQ(table.GetSize().width, 72);

  // A hidden cell takes no column: the next displayed cell moves into it.
  CTableLayoutCell shifted(0, 0, 0, 0, 2, 0);
  shifted.AddRow({});
  Add(shifted, 10, 5);
  Add(shifted, 50, 5)->SetDisplay(false);
  CGroupLayoutCell* last = Add(shifted, 20, 5);
  shifted.AddRow({});
  Add(shifted, 30, 5);
  Add(shifted, 10, 5);
  ArrangeTable(shifted);
  // The row still counts three cells: the third column is empty but keeps its spacing.
  EXPECT_EQ(shifted.GetSize().width, 30 + 2 + 20 + 2 + 0);
  EXPECT_EQ(last->GetPosition().x, 32);
}

TEST(TableLayout, RowHeightsFromRatioFixedHeightAndFlex) {
  struct Case {
    // Row values are height ratio, fixed height and flex, with -1 for a ratio or height that is
    // not set. A ratio of 0.25 gives 200 x 0.25 = 50; a fixed 30 wins over a cell 100 high and, in
    // the last case, over the ratio.
    Row row;
    int tallest;
    int expected;
  };
  // Table of height 210 with vertical margin 5: inner height 200.
  for (const Case& c : {Case{{0.25f, -1, 0}, 10, 50}, Case{{-1, 30, 0}, 100, 30}, Case{{0.25f, 30, 0}, 10, 30}}) {
    CTableLayoutCell table(0, 210, 0, 5, 0, 0);
    table.SetAutoHeight(false);
    table.AddRow(c.row);
    // A height ratio of 1 makes this cell as tall as its row, so the row's height can be read from
    // it.
    CGroupLayoutCell* follower = Add(table, 10, 10, Options(-1, 1.0f));
    Add(table, 10, c.tallest);
    ArrangeTable(table);
    EXPECT_EQ(follower->GetSize().height, c.expected) << c.row.heightRatio << " " << c.row.fixedHeight;
  }

  // Rows of flex 1 and 3 share 40 free pixels as +10 and +30.
  CTableLayoutCell table(0, 100, 0, 0, 0, 0);
  table.SetAutoHeight(false);
  std::vector<CGroupLayoutCell*> followers;
  for (float flex : {1.0f, 3.0f}) {
    table.AddRow({-1, -1, flex});
    // This cell sets the row's natural height of 30. Two such rows leave 100 - 60 = 40 free, which
    // gives 30 + 10 and 30 + 30.
    Add(table, 10, 30);
    followers.push_back(Add(table, 10, 10, Options(-1, 1.0f)));
  }
  ArrangeTable(table);
  EXPECT_EQ(followers[0]->GetSize().height, 40);
  EXPECT_EQ(followers[1]->GetSize().height, 60);
}

TEST(TableLayout, ColumnFlexAndPositionsRelativeToTheRow) {
  CTableLayoutCell table(100, 0, 0, 0, 4, 6);
  table.SetAutoWidth(false);
  CLayoutOptions top;
  top.SetVAlign(Core::Align::kTop);
  top.SetHAlign(Core::Align::kLeft);
  table.AddRow({});
  Add(table, 10, 10, top);
  CGroupLayoutCell* flexible = Add(table, 20, 10, Options(-1, -1, 1));
  table.AddRow({});
  CGroupLayoutCell* second = Add(table, 10, 20, top);
  Add(table, 10, 10, top);
  ArrangeTable(table);
  // Content width 10 + 4 + 20 = 34; 66 free, the column's flex is 1: 66 + 20 x 1 / 1.
  EXPECT_EQ(flexible->GetSize().width, 86);
  // Positions count from the cell's own row: this cell lies 10 + 6 pixels down the table and still
  // reads (0, 0).
  EXPECT_EQ(second->GetPosition(), Core::C2DPoint(0, 0));
  EXPECT_EQ(table.GetSize().height, 10 + 6 + 20);
}

TEST(TableLayout, RemovingRowsRecountsColumnsAndHeight) {
  CTableLayoutCell table(0, 0, 0, 0, 0, 4);
  table.AddRow({});
  Add(table, 10, 10);
  Add(table, 10, 10);
  Add(table, 10, 10);
  // Taken before the next AddRow, while the insertion point still names the row with three cells.
  ITableLayoutRow* widest = table.GetInsertAfterRow();
  table.AddRow({});
  Add(table, 10, 10);
  Add(table, 10, 10);
  ArrangeTable(table);
  EXPECT_EQ(table.GetColumnCount(), 3);
  EXPECT_EQ(table.GetSize(), Core::C2DSize(30, 24));
  // The layout is on, so the removal takes effect at once: the third column goes, and the height
  // drops from 10 + 4 + 10 to 10 because the gap goes with the row.
  widest->Remove();
  EXPECT_EQ(table.GetColumnCount(), 2);
  EXPECT_EQ(table.GetRowCount(), 1);
  EXPECT_EQ(table.GetSize(), Core::C2DSize(20, 10));

  table.RemoveAllCells();
  EXPECT_EQ(table.GetRowCount(), 0);
  // The refused cell stays with its unique_ptr even though the call passes 1 for ownership.
  std::unique_ptr<CGroupLayoutCell> orphan(Leaf(1, 1));
  EXPECT_EQ(table.AddCell(orphan.get(), CLayoutOptions(), 1), nullptr) << "no current row";
  EXPECT_FALSE(orphan->HasParent());
}

TEST(TableLayout, InsertionPointsChooseRowAndPlace) {
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);
  table.AddRow({});
  ITableLayoutRow* first = table.GetInsertAfterRow();
  CGroupLayoutCell* a = Add(table, 10, 10);
  CGroupLayoutCell* c = Add(table, 30, 10);
  table.AddRow({});
  ITableLayoutRow* last = table.GetInsertAfterRow();
  std::unique_ptr<CGroupLayoutCell> d(Leaf(5, 10));
  table.AddCell(d.get(), CLayoutOptions(), 0);

  table.SetInsertAfter(a);  // back into the first row, right after a
  EXPECT_EQ(table.GetInsertAfterRow(), first);
  CGroupLayoutCell* b = Add(table, 20, 10);
  EXPECT_EQ(table.GetInsertAfter(), b);
  // Null stands for the place before the first row, not for the end.
  table.SetInsertAfterRow(nullptr);
  EXPECT_EQ(table.GetInsertAfterRow(), nullptr);
  table.AddRow({});  // at the front
  CGroupLayoutCell* top = Add(table, 7, 10);
  ArrangeTable(table);
  // Rows: (top), (a, b, c), (d); columns 10, 20 and 30 wide.
  EXPECT_EQ(b->GetPosition().x, 10);
  EXPECT_EQ(c->GetPosition().x, 30);
  // The width is 10 + 20 + 30 and the height three rows of 10. The cells 7 and 5 wide fit into the
  // first column without widening it.
  EXPECT_EQ(table.GetSize(), Core::C2DSize(60, 30));
  EXPECT_NE(top, nullptr);

  table.RemoveCell(d.get(), true);  // not owned: kept
  EXPECT_FALSE(d->HasParent());
  table.SetInsertAfter(d.get());  // no longer a cell: both insertion points go to the end
  // The row that d left is empty but still in the table, so it is the end, with no cell in it to
  // insert after. The next cell added becomes that cell.
  EXPECT_EQ(table.GetInsertAfterRow(), last);
  EXPECT_EQ(table.GetInsertAfter(), nullptr);
  CGroupLayoutCell* e = Add(table, 1, 1);
  EXPECT_EQ(table.GetInsertAfter(), e);
}

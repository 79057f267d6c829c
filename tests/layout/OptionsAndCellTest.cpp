/*
 * Pins down the rules of layout options and group cells: when a setter raises its change event,
 * how a forced size weighs against an assigned one, when a relayout runs or is just remembered,
 * and how a change climbs from a leaf to the root. CCounter listeners count events, so a count
 * shows both that one fired and that no extra one did. A last AddCell argument of 1 hands the
 * child to its parent, while 0 leaves it with the test's unique_ptr.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LayoutTestSupport.h"

using namespace Orvel;
using namespace Orvel::Layout;
using OrvelTest::CCounter;
using OrvelTest::Leaf;

TEST(LayoutOptions, DefaultsAndPositionSetFlag) {
  CLayoutOptions options;
  EXPECT_EQ(options.GetHAlign(), Core::Align::kHCenter);
  EXPECT_EQ(options.GetVAlign(), Core::Align::kVCenter);
  EXPECT_EQ(options.GetHPosition(), 0);
  EXPECT_EQ(options.GetVPosition(), 0);
  EXPECT_FALSE(options.IsHPositionSet());
  EXPECT_FALSE(options.IsVPositionSet());
  EXPECT_EQ(options.GetWidth(), -1.0f);
  EXPECT_EQ(options.GetHeight(), -1.0f);
  EXPECT_EQ(options.GetFlex(), 0.0f);

  CCounter changed;
  options.GetChangedEvent().AddListener(&changed);
  options.SetHPosition(0);  // the value already stored: no change, no flag
  EXPECT_FALSE(options.IsHPositionSet());
  EXPECT_EQ(changed.count, 0);
  options.SetHPosition(5);
  // The flag records that a set changed the value, not that the value differs from its default.
  // Going 0 to 5 and back to 0 is two changes, so the count is 2 and the flag stays on.
  options.SetHPosition(0);
  EXPECT_TRUE(options.IsHPositionSet());
  EXPECT_EQ(options.GetHPosition(), 0);
  EXPECT_EQ(changed.count, 2);
  options.SetFlex(0.0f);
  EXPECT_EQ(changed.count, 2);

  // A copy takes the values, not the listeners.
  CLayoutOptions copy(options);
  EXPECT_TRUE(copy.IsHPositionSet());
  copy.SetFlex(2.0f);
  EXPECT_EQ(changed.count, 2);
}

TEST(LayoutCell, EventsOffThenOnFireOnceOnlyOnARealChange) {
  struct Case {
    Core::C2DSize during;
    int expected;
  };
  // The cell has 10x10 when events go off and passes through 20x20 in both cases. Ending at 30x40
  // differs from the size at switch-off and gives one late event; ending at 10x10 gives none,
  // because end states are compared and sets are not counted.
  for (const Case& c : {Case{{30, 40}, 1}, Case{{10, 10}, 0}}) {
    std::unique_ptr<CGroupLayoutCell> cell(Leaf(0, 0));
    cell->SetSize({10, 10});
    CCounter sized;
    cell->GetSizeChangedEvent().AddListener(&sized);
    // EnableEvents returns the previous state: true here, false when events come back on.
    EXPECT_TRUE(cell->EnableEvents(false));
    cell->SetSize({20, 20});
    cell->SetSize(c.during);
    EXPECT_EQ(sized.count, 0);
    EXPECT_FALSE(cell->EnableEvents(true));
    EXPECT_EQ(sized.count, c.expected) << c.during.width;
  }
}

TEST(LayoutCell, ForcedWidthSurvivesTheParentsSetSize) {
  std::unique_ptr<CGroupLayoutCell> cell(Leaf(0, 0));
  // The height of the argument is ignored: 999 does not show up below, where SetSize gives 12.
  cell->ForceWidth({25, 999});
  CCounter sized;
  cell->GetSizeChangedEvent().AddListener(&sized);
  cell->SetSize({40, 12});
  EXPECT_EQ(cell->GetSize(), Core::C2DSize(25, 12));
  EXPECT_EQ(sized.count, 1);
  cell->SetSize({40, 12});  // only the forced axis differs: stored nothing, still notified
  EXPECT_EQ(sized.count, 2);

  // Inside a row the forced width wins over what the row's flex hands out.
  CGroupLayoutCell row(100, 0, 0, 0, 0, kRow);
  // With automatic width the row would fit its content; fixed at 100 it has free pixels for the
  // child's flex of 1 to claim.
  row.SetAutoWidth(false);
  auto* child = Leaf(10, 10);
  row.AddCell(child, OrvelTest::Options(-1, -1, 1), 1);
  child->ForceWidth({25, 0});
  row.EnableLayout(true);
  row.SetPosition({0, 0});
  EXPECT_EQ(child->GetSize().width, 25);
}

TEST(LayoutCell, RelayoutWithLayoutDisabledOnlyMarksDirty) {
  CGroupLayoutCell row(0, 0, 0, 0, 0, kRow);
  row.AddCell(Leaf(10, 5), CLayoutOptions(), 1);
  row.EnableLayout(true);
  EXPECT_EQ(row.GetSize(), Core::C2DSize(10, 5));
  EXPECT_FALSE(row.IsDirty());

  row.EnableLayout(false);
  row.AddCell(Leaf(20, 5), CLayoutOptions(), 1);
  EXPECT_TRUE(row.IsDirty());
  EXPECT_EQ(row.GetSize(), Core::C2DSize(10, 5));
  // Switching the layout on works off the dirty mark, so both leaves count now: 10 + 20 = 30 wide.
  row.EnableLayout(true);
  EXPECT_EQ(row.GetSize(), Core::C2DSize(30, 5));
}

TEST(LayoutCell, DisplayAndChangesClimbOnlyWhileSizesChange) {
  CGroupLayoutCell root(0, 0, 0, 0, 0, kColumn);
  auto* group = new CGroupLayoutCell(0, 0, 0, 0, 0, kRow);
  auto* leaf = Leaf(10, 10);
  group->AddCell(leaf, CLayoutOptions(), 1);
  root.AddCell(group, CLayoutOptions(), 1);
  root.EnableLayout(true);
  // GetDisplay reports the leaf's own flag, while IsDisplayed also takes the group above it into
  // account.
  group->SetDisplay(false);
  EXPECT_FALSE(leaf->IsDisplayed());
  EXPECT_TRUE(leaf->GetDisplay());
  EXPECT_EQ(root.GetSize(), Core::C2DSize(0, 0));
  group->SetDisplay(true);
  EXPECT_EQ(root.GetSize(), Core::C2DSize(10, 10));

  CCounter rootSized;
  root.GetSizeChangedEvent().AddListener(&rootSized);
  leaf->ForceHeight({0, 30});
  EXPECT_EQ(root.GetSize(), Core::C2DSize(10, 30));
  EXPECT_EQ(rootSized.count, 1);
  leaf->SetOffset({1, 1});  // moves content only: nothing above changes
  EXPECT_EQ(rootSized.count, 1);
  EXPECT_EQ(leaf->GetPosition(), Core::C2DPoint(0, 0));
}

TEST(LayoutCell, RemovedChildNoLongerReachesItsFormerGroup) {
  std::unique_ptr<CGroupLayoutCell> kept(Leaf(10, 10));
  {
    // The row dies at the end of this block while the cell lives on. RemoveCell has to cut the
    // link to the parent, or the Relayout below would climb into a destroyed row.
    CGroupLayoutCell row(0, 0, 0, 0, 0, kRow);
    row.AddCell(kept.get(), OrvelTest::Options(0.5f), 0);
    row.EnableLayout(true);
    row.RemoveCell(kept.get(), true);  // not owned: stays alive
    EXPECT_FALSE(kept->HasParent());
    EXPECT_EQ(row.GetSize(), Core::C2DSize(0, 0));
  }
  kept->ForceSize({5, 5});
  kept->Relayout();
  EXPECT_EQ(kept->GetSize(), Core::C2DSize(5, 5));
}

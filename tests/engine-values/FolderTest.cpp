/*
 * Checks that a preset folder owns its whole tree: copying or assigning one duplicates names,
 * items and subfolders at every level tested. Trees are built through AddItem and AddSubFolder,
 * which returns the new child so that it can be filled in place, and are read back through the
 * folder interface.
 */
#include <gtest/gtest.h>

#include "plugin/folders/Folder.h"

namespace Orvel::Containers {
namespace {

using CPresetFolder = Folder<int, int>;

TEST(PresetFolder, StartsEmpty) {
  CPresetFolder folder;
  EXPECT_STREQ(folder.GetName(), "");
  EXPECT_EQ(folder.GetItems().GetCount(), 0);
  EXPECT_EQ(folder.GetSubFolders().GetCount(), 0);
  CPresetFolder nullName(nullptr);
  EXPECT_STREQ(nullName.GetName(), "");
}

TEST(PresetFolder, CopiesOfThreeLevelsAreIndependent) {
  CPresetFolder root("Presets");
  root.AddItem(7);
  // With i = 1 this gives folder B the item 1 and its "deep" child the item 11, the values checked
  // below.
  for (int i = 0; i < 3; ++i) {
    CPresetFolder& child = root.AddSubFolder(i == 0 ? "A" : i == 1 ? "B" : "C");
    child.AddItem(i);
    CPresetFolder& grandChild = child.AddSubFolder("deep");
    grandChild.AddItem(10 + i);
  }
  CPresetFolder copy(root);
  CPresetFolder assigned("other");
  // Old content must vanish on assignment; if "stale" survived, the count below would be 4 instead
  // of 3.
  assigned.AddSubFolder("stale").AddItem(99);
  assigned = root;

  for (const IFolder<int>* tree :
       {static_cast<const IFolder<int>*>(&copy), static_cast<const IFolder<int>*>(&assigned)}) {
    ASSERT_EQ(tree->GetSubFolders().GetCount(), 3);
    EXPECT_STREQ(tree->GetName(), "Presets");
    EXPECT_EQ(tree->GetItems().Get(0), 7);
    const IFolder<int>& b = tree->GetSubFolders().Get(1);
    EXPECT_STREQ(b.GetName(), "B");
    ASSERT_EQ(b.GetSubFolders().GetCount(), 1);
    EXPECT_EQ(b.GetSubFolders().Get(0).GetItems().Get(0), 11);
  }

  // Changing the copy leaves the source alone.
  auto& copiedB = dynamic_cast<CPresetFolder&>(copy.GetSubFolders().Get(1));
  copiedB.SetName("renamed");
  copiedB.Clear();
  EXPECT_EQ(copiedB.GetSubFolders().GetCount(), 0);
  EXPECT_EQ(copiedB.GetItems().GetCount(), 0);
  const IFolder<int>& sourceB = root.GetSubFolders().Get(1);
  EXPECT_STREQ(sourceB.GetName(), "B");
  EXPECT_EQ(sourceB.GetSubFolders().GetCount(), 1);
  EXPECT_EQ(sourceB.GetItems().Get(0), 1);
}

TEST(PresetFolder, AssignFromOwnSubTree) {
  CPresetFolder root("top");
  root.AddSubFolder("child").AddSubFolder("grandchild").AddItem(3);
  // The source lives inside the target, so the assignment must finish copying it before it drops
  // the old subfolders; otherwise it would read a destroyed folder.
  root = dynamic_cast<CPresetFolder&>(root.GetSubFolders().Get(0));
  EXPECT_STREQ(root.GetName(), "child");
  ASSERT_EQ(root.GetSubFolders().GetCount(), 1);
  EXPECT_EQ(root.GetSubFolders().Get(0).GetItems().Get(0), 3);
}

}  // namespace
}  // namespace Orvel::Containers

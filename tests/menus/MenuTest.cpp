// Menus without a server: indexes, the enabled state followed from actions, disconnecting, ownership,
// out-of-range indexes, and actions that destroy the menu they came from.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/menu/CMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "tests/menus/MenuFixtures.h"

namespace {

using namespace Orvel::GUI;
using OrvelTest::CCountingAction;

// Reports its destruction through a flag owned by the caller, which must outlive the menu because
// the destructor writes to it.
class CTrackedMenu : public CMenu {
 public:
  CTrackedMenu(const char* title, bool& deleted) : CMenu(title), mDeleted(deleted) {}
  ~CTrackedMenu() override { mDeleted = true; }

 private:
  bool& mDeleted;
};

// Looks at the native menu behind the handle, so the tests check what was passed on to it and not
// just what the IMenu remembers.
const CNativeMenu::CItem* Item(IMenu& menu, int index) {
  return CNativeMenu::FromHandle(menu.GetNativeHandle())->GetItem(index);
}

// Performs the item as a choice would; the result says whether it could be chosen, not whether an
// action ran.
bool Choose(IMenu& menu, int index) {
  return CNativeMenu::FromHandle(menu.GetNativeHandle())->PerformItem(index);
}

TEST(Menu, ItemsTakeTheirPositionsAndOnlyActionItemsRunSomething) {
  CCountingAction action("Open");
  CMenu menu("File");
  EXPECT_EQ(menu.AddItem(&action, 0), 0);
  EXPECT_EQ(menu.AddSeparator(), 1);
  EXPECT_EQ(menu.AddTextItem("Plain"), 2);
  // Ownership 1 hands the new submenu to the parent, which deletes it.
  EXPECT_EQ(menu.AddSubMenu(new CMenu("More"), 1), 3);
  EXPECT_STREQ(menu.GetTitle(), "File");
  EXPECT_EQ(Item(menu, 0)->title, "Open");
  EXPECT_EQ(Item(menu, 3)->title, "More");

  // A text item can be chosen although it has nothing to run, so the result is true while the
  // count stays 0.
  EXPECT_TRUE(Choose(menu, 2));
  EXPECT_EQ(action.runs, 0);
  EXPECT_FALSE(Choose(menu, 1));  // a separator cannot be chosen
  EXPECT_FALSE(Choose(menu, 3));  // nor a submenu item
  EXPECT_TRUE(Choose(menu, 0));
  EXPECT_EQ(action.runs, 1);
}

TEST(Menu, AnItemFollowsItsActionsEnabledStateFromTheStart) {
  CCountingAction action("Save");
  // Disabled before it is added: no change event follows, so the item has to read the state at the
  // moment of adding.
  action.SetEnabled(false);
  CMenu menu("File");
  const int index = menu.AddItem(&action, 0);
  EXPECT_FALSE(Item(menu, index)->enabled);
  EXPECT_FALSE(Choose(menu, index));
  action.SetEnabled(true);
  EXPECT_TRUE(Item(menu, index)->enabled);
  action.SetEnabled(false);
  EXPECT_FALSE(Item(menu, index)->enabled);
  EXPECT_EQ(action.runs, 0);
}

TEST(Menu, DisconnectedItemsStayButRunNothingAndFollowNoMore) {
  // Declared before the menus that refer to them, the actions and the submenu are destroyed after
  // the main menu, so no item outlives its target.
  CCountingAction top("Top");
  CCountingAction inner("Inner");
  CMenu sub("Sub");
  CMenu* submenu = &sub;  // not owned: disconnecting would delete an owned one
  CMenu menu("Main");
  submenu->AddItem(&inner, 0);
  menu.AddItem(&top, 0);
  menu.AddSubMenu(submenu, 0);

  // With true the call reaches into submenus as well, which is why the inner action is checked
  // along with the top one.
  menu.DisconnectItems(true);
  EXPECT_EQ(CNativeMenu::FromHandle(menu.GetNativeHandle())->GetCount(), 2);
  EXPECT_EQ(CNativeMenu::FromHandle(submenu->GetNativeHandle())->GetCount(), 1);
  Choose(menu, 0);
  Choose(*submenu, 0);
  EXPECT_EQ(top.runs + inner.runs, 0);
  top.SetEnabled(false);
  inner.SetEnabled(false);
  EXPECT_TRUE(Item(menu, 0)->enabled);
  EXPECT_TRUE(Item(*submenu, 0)->enabled);
  // A listener left behind would be called by a later SetEnabled, possibly after the menu has
  // gone.
  EXPECT_EQ(dynamic_cast<Orvel::Core::CEventProvider*>(top.GetEnableChangedEvent())->GetListenerCount(), 0);
  EXPECT_EQ(dynamic_cast<Orvel::Core::CEventProvider*>(inner.GetEnableChangedEvent())->GetListenerCount(), 0);
  // Items added afterwards keep their positions as indexes.
  EXPECT_EQ(menu.AddTextItem("Later"), 2);
}

TEST(Menu, OnlyAnOwnedSubmenuGoesWithItsParent) {
  struct Case {
    int ownership;
    bool deleted;
  };
  // Only the value 1 passes ownership. The temporary parent dies at the end of its statement, so
  // the flag is settled before it is checked.
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
    bool deleted = false;
    auto* submenu = new CTrackedMenu("Sub", deleted);
    { CMenu("Main").AddSubMenu(submenu, c.ownership); }
    EXPECT_EQ(deleted, c.deleted) << "ownership " << c.ownership;
    // For 0 and 2 the submenu still belongs to the test; deleting it in the case of 1 would free
    // it twice.
    if (!deleted) delete submenu;
  }
}

TEST(Menu, IndexesWithoutAnItemChangeNothing) {
  CMenu menu("Main");
  menu.AddTextItem("a");
  menu.AddTextItem("b");
  menu.AddTextItem("c");
  menu.CheckItem(5, true);
  menu.EnableItem(5, false);
  menu.CheckItem(-1, true);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Item(menu, i)->checked);
    EXPECT_TRUE(Item(menu, i)->enabled);
  }
  EXPECT_EQ(CNativeMenu::FromHandle(menu.GetNativeHandle())->GetCount(), 3);
  menu.OnItemSelected(7);
  // A valid index does change its item, so the unchanged states above are not due to a CheckItem
  // that has no effect at all.
  menu.CheckItem(1, true);
  EXPECT_TRUE(Item(menu, 1)->checked);
}

TEST(Menu, NullTitlesActionsAndSubmenusGiveEmptyTextItems) {
  CMenu menu(nullptr);
  EXPECT_STREQ(menu.GetTitle(), "");
  EXPECT_EQ(menu.AddTextItem(nullptr), 0);
  // A null action or submenu still takes a position, so the indexes of later items stay in step;
  // such an item behaves like plain text and can be chosen.
  EXPECT_EQ(menu.AddItem(nullptr, 1), 1);
  EXPECT_EQ(menu.AddSubMenu(nullptr, 1), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Item(menu, i)->title, "");
    EXPECT_EQ(menu.GetItemData(i), nullptr);
    EXPECT_TRUE(Choose(menu, i));
  }
}

TEST(Menu, TwoMenusEachReachOnlyTheirOwnCommand) {
  CCountingAction first("First");
  CCountingAction second("Second");
  CPopupMenu a;
  CPopupMenu b;
  a.AddItem(&first, 0);
  b.AddItem(&second, 0);
  // The same action is added twice to b. Index 1 exists only there, and choosing it must run the
  // action once, not once for each item that holds it.
  b.AddItem(&second, 0);
  Choose(b, 1);
  EXPECT_EQ(first.runs, 0);
  EXPECT_EQ(second.runs, 1);
  EXPECT_EQ(a.GetSelectedIndex(), -1);
  EXPECT_EQ(b.GetSelectedIndex(), 1);
  // A target without a menu ignores a choice.
  CMenuItemTarget lonely(nullptr, nullptr);
  lonely.MenuItemSelected(CNativeMenu::FromHandle(a.GetNativeHandle())->GetItem(0));
  EXPECT_EQ(first.runs, 0);
}

// An action that destroys the menu it runs from (a skin reload from its own menu): the owned action lives
// until it has returned, and nothing of the menu is touched afterwards (AddressSanitizer checks).
TEST(Menu, AnActionMayDestroyOrDisconnectItsOwnMenu) {
  int runs = 0;
  CMenu* menu = new CMenu("Skin");
  menu->AddItem(new CCountingAction("Reload",
                                    [&] {
                                      // The lambda captures menu by reference, so it can both
                                      // delete the menu and reset the test's pointer for the check
                                      // below.
                                      ++runs;
                                      delete menu;
                                      menu = nullptr;
                                    }),
                1);
  Choose(*menu, 0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(menu, nullptr);

  CMenu kept("Skin");
  // The menu owns this action and lets go of it while the action is still running, so its deletion
  // has to wait until the lambda has returned.
  kept.AddItem(new CCountingAction("Disconnect", [&] { kept.DisconnectItems(true); }), 1);
  Choose(kept, 0);
  // The item has lost its action, although the menu itself is still there.
  EXPECT_EQ(kept.GetItemData(0), nullptr);
}

}  // namespace

// The pop-up menu answered by the scripted responder: no server, no window, the same rules as a user's
// choice.
#include <gtest/gtest.h>

#include <vector>

#include "gui/menu/CMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "platform/responder/CScriptedResponder.h"
#include "tests/menus/MenuFixtures.h"

namespace {

using namespace Orvel::GUI;
using OrvelTest::CCountingAction;

// Items: 0 "Alpha" action, 1 separator, 2 "Beta" action (disabled), 3 "Plain" text, 4 submenu with
// "Inner" action, 5 disabled submenu with "Hidden".
struct CScriptedMenu {
  // The two submenus are owned by the menu, while the actions are members added without ownership.
  CScriptedMenu() {
    beta.SetEnabled(false);
    menu.AddItem(&alpha, 0);
    menu.AddSeparator();
    menu.AddItem(&beta, 0);
    menu.AddTextItem("Plain");
    auto* sub = new CMenu("Sub");
    sub->AddItem(&inner, 0);
    menu.AddSubMenu(sub, 1);
    auto* closed = new CMenu("Closed");
    closed->AddItem(&hidden, 0);
    // AddSubMenu returns the index of the new item, here 5, which is then disabled. Its child
    // stays enabled, so only the disabled parent keeps "Hidden" from being reached.
    menu.EnableItem(menu.AddSubMenu(closed, 1), false);
  }
  // The actions stand before the menu because members are destroyed in reverse order: the menu
  // goes first and never refers to a dead action.
  CCountingAction alpha{"Alpha"};
  CCountingAction beta{"Beta"};
  CCountingAction inner{"Inner"};
  CCountingAction hidden{"Hidden"};
  CPopupMenu menu;
};

TEST(PopupResponder, AnswersAsAUserChoiceWould) {
  struct Case {
    const char* name;
    // One index for each level: {4, 0} opens item 4 of the top menu and picks item 0 of its
    // submenu.
    std::vector<int> path;
    bool cancel;
    // The result counts items of the top menu only, so a pick inside a submenu gives -1 even
    // though its action runs.
    int result;
    int alpha, inner;
  };
  const Case cases[] = {
      {"action item", {0}, false, 0, 1, 0},
      {"text item records its index only", {3}, false, 3, 0, 0},
      {"disabled item", {2}, false, -1, 0, 0},
      {"separator", {1}, false, -1, 0, 0},
      {"submenu item itself", {4}, false, -1, 0, 0},
      {"item of a submenu", {4, 0}, false, -1, 0, 1},
      {"item of a disabled submenu", {5, 0}, false, -1, 0, 0},
      {"out of range", {9}, false, -1, 0, 0},
      {"through a non-submenu", {0, 0}, false, -1, 0, 0},
      {"cancel", {}, true, -1, 0, 0},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so the run counts start at zero and no selection carries over.
    CScriptedMenu m;
    CScriptedResponder responder;
    responder.Install();
    if (c.cancel)
      responder.AnswerCancel();
    else
      responder.AnswerMenuPath(c.path);
    EXPECT_EQ(m.menu.PopupAt(nullptr, {100, 100}), c.result) << c.name;
    EXPECT_EQ(m.menu.GetSelectedIndex(), c.result) << c.name;
    EXPECT_EQ(m.alpha.runs, c.alpha) << c.name;
    EXPECT_EQ(m.inner.runs, c.inner) << c.name;
    EXPECT_EQ(m.beta.runs + m.hidden.runs, 0) << c.name;
    // An answer is used up even when it picks nothing; otherwise it would go to the next popup.
    EXPECT_EQ(responder.GetPendingCount(), 0) << c.name;
  }
}

TEST(PopupResponder, EachPopupStartsAgainAndWrongOrMissingAnswersDismiss) {
  CScriptedMenu m;
  CScriptedResponder responder;
  responder.Install();
  responder.AnswerMenuItem(3);
  // The second popup takes this answer from the queue, cannot use it and closes with -1, so the
  // third one finds the queue empty.
  responder.AnswerButton(0);  // not an answer for a menu
  EXPECT_EQ(m.menu.PopupAt(nullptr, {0, 0}), 3);
  EXPECT_EQ(m.menu.PopupAt(nullptr, {0, 0}), -1);
  // The 3 chosen in the first popup is gone: a dismissal resets the index and does not keep the
  // last choice.
  EXPECT_EQ(m.menu.GetSelectedIndex(), -1);
  EXPECT_EQ(m.menu.PopupAt(nullptr, {0, 0}), -1);  // nothing queued
  // Popups count as asked whether the answer fitted, was of the wrong kind or was not there: 1 + 1
  // + 1 = 3.
  EXPECT_EQ(responder.GetAskedCount(), 3);
}

TEST(PopupResponder, AnActionDeletingThePopupRunsAfterItClosed) {
  int runs = 0;
  auto* menu = new CPopupMenu;
  menu->AddTextItem("First");
  menu->AddItem(new CCountingAction("Close editor",
                                    [&] {
                                      ++runs;
                                      // The menu dies while PopupAt is still on the call stack, so
                                      // the 1 it returns must be held outside the object.
                                      // Afterwards the test reads only its own counter.
                                      delete menu;
                                    }),
                1);
  CScriptedResponder responder;
  responder.Install();
  responder.AnswerMenuItem(1);
  EXPECT_EQ(menu->PopupAt(nullptr, {0, 0}), 1);
  EXPECT_EQ(runs, 1);
}

TEST(PopupResponder, TwoLiveMenusNeverCrossDeliver) {
  // Both menus have the same items at the same indexes, so a choice delivered to the wrong one
  // would show up in b's counter or selection.
  CScriptedMenu a;
  CScriptedMenu b;
  CScriptedResponder responder;
  responder.Install();
  responder.AnswerMenuItem(0);
  EXPECT_EQ(a.menu.PopupAt(nullptr, {0, 0}), 0);
  EXPECT_EQ(a.alpha.runs, 1);
  EXPECT_EQ(b.alpha.runs, 0);
  EXPECT_EQ(b.menu.GetSelectedIndex(), -1);
}

}  // namespace

// Pop-up menus of a skin: nesting, items added at link time with their check marks, and the "<id>.Popup" action
// that pops the menu up from the run loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/ui/SkinMenus.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/objects/CCaptureParam.h"
#include "platform/responder/CScriptedResponder.h"
#include "platform/runloop/CRunLoop.h"
#include "tests/skinui/SkinUIFixture.h"
#include "tests/support/CallCommand.h"
#include "tests/support/CountedCommand.h"

namespace OrvelTest {
namespace {

using namespace Orvel::AppEngine;
using Orvel::DataModel::Objects::CAction;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::IConstAction;

// Checks a skin's pop-up menus at three levels: whole skins parsed for nesting rules and the
// published popup action, menu items linked by hand to a small model, and a popup posted to the
// run loop. A scripted responder stands in for the user and picks an item by index. Messages are
// counted by exact text, so a changed wording shows up as a count of 0. Where a skin closes, the
// interface disconnects before the model is cleared.
int Count(const Orvel::CoreUtilities::CMemMessageLog& log, const std::string& text) {
  int n = 0;
  for (int i = 0; i < log.GetEntryCount(); ++i) n += text == log.GetEntry(i).text.GetText() ? 1 : 0;
  return n;
}

TEST_F(SkinUITest, MenusDoNotNestAndItemsNeedAMenu) {
  // The expected number of each message. In the second case the inner menu is refused once, and
  // the menu after it is still accepted, so its item does not count as outside. In the last, both
  // items count, since a ROW is no menu.
  struct Case {
    const char* body;
    int nested, outside;
  } cases[] = {
      {"<POPUP_MENU><MENU_ITEM name=\"a\"/></POPUP_MENU><POPUP_MENU/>", 0, 0},
      {"<POPUP_MENU><POPUP_MENU/></POPUP_MENU><POPUP_MENU><MENU_ITEM/></POPUP_MENU>", 1, 0},
      {"<POPUP_MENU/><MENU_ITEM name=\"late\"/>", 0, 1},
      {"<MENU_ITEM/><ROW><MENU_ITEM/></ROW>", 0, 2},
  };
  for (const Case& c : cases) {
    // The counts are per case, so messages of the case before must go.
    log.Clear();
    Parse(c.body);
    EXPECT_EQ(Count("Cannot instantiate a popup menu within another"), c.nested) << c.body;
    EXPECT_EQ(Count("Cannot instantiate a menu item outside of a menu"), c.outside) << c.body;
    EXPECT_EQ(StackDepth(), 0) << c.body;
  }
}

TEST_F(SkinUITest, PopupActionIsPublishedOnlyWhenReferredTo) {
  ISkinModel& model = window.GetSkinUI().GetSkinModel();
  ASSERT_TRUE(Parse("<POPUP_MENU id=\"m\" name=\"Presets\"/><INVISIBLE_ACTION_BUTTON action=\"m.Popup\"/>"));
  const auto* action = FindSkinModelObject<IConstAction>(&model.GetObjects(), "m.Popup", false);
  ASSERT_NE(action, nullptr);
  EXPECT_STREQ(action->GetInfo().GetName(), "Presets");
  EXPECT_EQ(FindSkinModelObject<IConstAction>(&model.GetObjects(), "n.Popup", false), nullptr);

  // As a closing skin: the button lets go of the action before the action goes.
  window.GetFakeSkinUI().Disconnect();
  window.GetFakeSkinUI().GetModel().Clear();
  // The menu "n" now exists, but no element refers to its popup, so the action must still be
  // absent.
  ASSERT_TRUE(Parse("<POPUP_MENU id=\"n\"/><POPUP_MENU/>"));
  EXPECT_EQ(FindSkinModelObject<IConstAction>(&model.GetObjects(), "n.Popup", false), nullptr);
}

// Items on a model of one action and one parameter, as the link step adds them.
class MenuItems : public ::testing::Test {
 protected:
  MenuItems() {
    // The command counts its runs in the fixture, which is how a test sees that choosing an item
    // reached the action.
    model.AddAction("act", static_cast<IConstAction*>(new CAction(new CCountedCommand(&runs, &deletions), 1)), 1);
    param = new CCaptureParam();
    param->GetInfo().SetMax(1);
    model.AddParam("checked", param, 1, 1);
  }
  // The model is cleared while all members are alive. The counters are declared after it and would
  // be destroyed first, yet the action's command holds their addresses.
  ~MenuItems() override { model.Clear(); }

  const Orvel::GUI::CNativeMenu::CItem& Item(int index) { return *menu.GetNativeMenu().GetItem(index); }

  Orvel::CoreUtilities::CMemMessageLog log;
  CSkinModel model{nullptr, nullptr, &log};
  CSkinModelFactory factory{&log, nullptr, &model, nullptr, nullptr};
  Orvel::GUI::CPopupMenu menu;
  CCaptureParam* param = nullptr;
  int runs = 0, deletions = 0;
};

TEST_F(MenuItems, ItemsFollowTheirActionAndCheckedParameter) {
  struct Case {
    const char *name, *actionId, *checked;
    bool result;
    // A missing action, or an id that belongs to a parameter, replaces the title. An unknown check
    // parameter fails too but keeps the item's own title.
    const char* title;
  } cases[] = {
      {"Plain", nullptr, nullptr, true, "Plain"},
      {"Ghost", "ghost", nullptr, false, "Action Not Found"},
      {"Wrong kind", "checked", nullptr, false, "Action Not Found"},
      {"Checked", nullptr, "checked", true, "Checked"},
      {"Unknown check", nullptr, "nothing", false, "Unknown check"},
  };
  for (const Case& c : cases) {
    CMenuItemConnect connect(c.name, c.actionId, c.checked, &menu, &factory);
    EXPECT_EQ(connect.Execute(), c.result) << c.name;
  }
  // This item has an action but no name. It comes after the five cases and so has index 5, the one
  // chosen below.
  CMenuItemConnect(nullptr, "act", nullptr, &menu, &factory).Execute();
  // Items whose link failed are counted as well: five cases and the extra item make six.
  ASSERT_EQ(menu.GetNativeMenu().GetCount(), static_cast<int>(std::size(cases)) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Item(static_cast<int>(i)).title, cases[i].title);
  EXPECT_EQ(Count(log, "ghost: Unknown identifier (object does not exist)."), 1);
  EXPECT_EQ(Count(log, "checked: Unknown action identifier (wrong object type)."), 1);

  // The check mark follows the parameter: 0 → 0.5 → 0.
  EXPECT_FALSE(Item(3).checked);
  // Half of the range is enough to set the mark; the value need not reach the maximum of 1.
  param->SetValue(0.5);
  EXPECT_TRUE(Item(3).checked);
  param->SetValue(0);
  EXPECT_FALSE(Item(3).checked);
  EXPECT_FALSE(Item(4).checked);

  // Choosing the action's item runs the action; after the model disconnects, items run nothing.
  Orvel::GUI::CScriptedResponder responder;
  responder.Install();
  responder.AnswerMenuItem(5);
  menu.PopupAt(nullptr, {});
  EXPECT_EQ(runs, 1);
  model.Disconnect();
  menu.DisconnectItems(true);
  // The value was last 0, so a listener still attached would set the mark now.
  param->SetValue(1);
  EXPECT_FALSE(Item(3).checked) << "the listener was disconnected";
}

// The menu pops up from the run loop, not inside the call; a menu gone before its turn is not shown, and an item
// that tears the skin down returns into nothing destroyed.
TEST_F(SkinUITest, PopupIsPostedAndSurvivesItsSkinClosing) {
  Orvel::GUI::CRunLoop loop;
  loop.BindToCurrentThread();
  CSkinModel& model = window.GetFakeSkinUI().GetModel();
  const char* skin =
      "<POPUP_MENU id=\"m\"><MENU_ITEM action_id=\"close\"/></POPUP_MENU><INVISIBLE_ACTION_BUTTON action=\"m.Popup\"/>";
  int closes = 0;
  // Choosing the item tears down the skin that owns the menu while the menu's own call is still
  // running.
  CAction close(new CCallCommand([&] {
                  ++closes;
                  factory->ResetState();
                  window.GetFakeSkinUI().Disconnect();
                  model.Clear();
                }),
                1);
  // The order of the rounds matters, as closes is shared: it must still be 0 after the skin closes
  // early, and 1 after the second round runs the item.
  for (const bool closeFirst : {true, false}) {
    Orvel::GUI::CScriptedResponder responder;
    responder.Install();
    // The action is a local used in both rounds, so it is added with 0, where the heap-made one in
    // MenuItems is added with 1. Clearing the model must leave it alive.
    model.AddAction("close", static_cast<IConstAction*>(&close), 0);
    ASSERT_TRUE(Parse(skin));
    auto* popup = FindSkinModelObject<IConstAction>(&model.GetObjects(), "m.Popup", false);
    ASSERT_NE(popup, nullptr);
    // The answer is set before the popup runs, because the menu asks for it during Pump.
    responder.AnswerMenuItem(0);
    popup->Execute();
    EXPECT_EQ(responder.GetAskedCount(), 0) << "nothing pops up inside the call";
    if (closeFirst) {
      window.GetFakeSkinUI().Disconnect();
      model.Clear();
      loop.Pump();
      EXPECT_EQ(closes, 0) << "a menu gone before its turn is dropped";
      EXPECT_EQ(responder.GetAskedCount(), 0);
      continue;
    }
    loop.Pump();
    EXPECT_EQ(closes, 1);
    // The chosen item cleared the model, so the popup action that started it all is gone too.
    EXPECT_EQ(model.GetObjects().Find("m.Popup"), nullptr);
  }
}

}  // namespace
}  // namespace OrvelTest

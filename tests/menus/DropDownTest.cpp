// The drop-down list without a server: items, selection and the picks a scripted responder makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/menu/CDropDownListWidgetBase.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/views/CViewNode.h"
#include "platform/responder/CScriptedResponder.h"
#include "platform/runloop/CRunLoop.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

// The list is its own events handler and notes the callbacks in order, so a test can compare a
// whole sequence at once.
class CRecordingList : public Widgets::CDropDownListWidgetBase, public IDropDownListEventsHandler {
 public:
  IDropDownListEventsHandler* GetEventsHandler() override { return this; }
  void OnBeginSelection() override { calls.push_back("Begin"); }
  void OnItemSelected(int index) override { calls.push_back("Item " + std::to_string(index)); }
  void OnEndSelection() override { calls.push_back("End"); }
  std::vector<std::string> calls;
};

class DropDown : public ::testing::Test {
 protected:
  DropDown() : root(C2DRectangle(0, 0, 200, 100)) { loop.BindToCurrentThread(); }
  void Make(CRecordingList& list) {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with a list
    // that was not created.
    ASSERT_TRUE(list.Create(&root));
    for (const char* title : {"Low", "Mid", "High"}) list.AddItem(title);
  }
  CRunLoop loop;
  CViewNode root;
  CScriptedResponder responder;
};

using Calls = std::vector<std::string>;

TEST_F(DropDown, ItemsAndSelectionTakeEffectOnceTheControlExists) {
  CRecordingList list;
  EXPECT_EQ(list.GetSize(), C2DSize(80, 25));
  EXPECT_TRUE(list.CanBecomeKeyView());
  // Before Create the call returns 0 but stores nothing, as the count of 0 shows; index 0 here
  // does not mean that an item exists.
  EXPECT_EQ(list.AddItem("early"), 0);
  EXPECT_EQ(list.GetItemsCount(), 0);
  EXPECT_EQ(list.GetSelectedIndex(), 0);
  EXPECT_EQ(list.SetItemsCountHint(13), 13);

  Make(list);
  EXPECT_EQ(list.GetSelectedIndex(), 0) << "the first item added is selected";
  // A null title still takes a place: it follows Low, Mid and High at index 3.
  EXPECT_EQ(list.AddItem(nullptr), 3);
  EXPECT_EQ(list.GetItemsCount(), 4);
  // With four items the valid indexes are 0 to 3, so 4 is the first one past the end. A bad index
  // keeps the old selection and does not clear it.
  for (int bad : {-1, 4, 1000}) {
    list.SelectItem(bad);
    EXPECT_EQ(list.GetSelectedIndex(), 0) << bad;
  }
  list.SelectItem(2);
  EXPECT_EQ(list.GetSelectedIndex(), 2);
  EXPECT_TRUE(list.calls.empty()) << "selecting reports nothing";
}

TEST_F(DropDown, APickSelectsAndReportsBeginItemEndEvenForTheSelectedItem) {
  CRecordingList list;
  Make(list);
  responder.Install();
  // Item 0 is selected already, yet picking it must still give the full report.
  responder.AnswerMenuItem(0);
  EXPECT_EQ(list.OpenList(), 0);
  EXPECT_EQ(list.calls, (Calls{"Begin", "Item 0", "End"}));
  responder.AnswerMenuItem(2);
  EXPECT_EQ(list.OpenList(), 2);
  EXPECT_EQ(list.GetSelectedIndex(), 2);
  // A cancelled list returns -1, keeps the selection at 2 and adds no callback, not even a lone
  // Begin or End.
  responder.AnswerCancel();
  EXPECT_EQ(list.OpenList(), -1);
  EXPECT_EQ(list.calls, (Calls{"Begin", "Item 0", "End", "Begin", "Item 2", "End"}));
  EXPECT_EQ(list.GetSelectedIndex(), 2);
}

// A handler that closes the editor (and the control with it) at the start of a pick.
TEST_F(DropDown, AHandlerDestroyingTheControlEndsTheReport) {
  struct CDoomed : CRecordingList {
    void OnBeginSelection() override {
      ++*begins;
      // After this the list may not touch its members or send the other two callbacks. OpenList
      // must still return the picked index, so it cannot read it from the object.
      delete this;
    }
    // The counter lives in the test because the object is gone by the time it is read.
    int* begins = nullptr;
  };
  int begins = 0;
  auto* list = new CDoomed;
  list->begins = &begins;
  Make(*list);
  responder.Install();
  responder.AnswerMenuItem(1);
  EXPECT_EQ(list->OpenList(), 1);
  EXPECT_EQ(begins, 1);
}

}  // namespace

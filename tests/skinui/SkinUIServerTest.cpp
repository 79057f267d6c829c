// Under a real server: a native widget queued under a light parent opens in the parent's host, stacked just
// above its reference; and the shared input helpers and dialog responder do what widget tests rely on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/OpenCommands.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "gui/dialogs/CMessageBox.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/native/CNativeHost.h"
#include "gui/targets/CInputTargets.h"
#include "platform/windowing/events/KeyCodes.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/support/FakeSkinWindow.h"
#include "tests/support/RecordingDialogResponder.h"
#include "tests/x11/XTestServer.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace OrvelTest {
namespace {

// Lists the children in the order the iterator gives them, which for native widgets is bottom to
// top, so the tests can compare the whole stacking with one vector. GetChildren hands over a new
// iterator, and the unique_ptr frees it.
std::vector<GUI::IWidget*> ChildrenOf(const GUI::IWidget& widget) {
  std::vector<GUI::IWidget*> children;
  std::unique_ptr<Containers::IConstValueIterator<GUI::IWidget*>> it(widget.GetChildren());
  for (it->First(); !it->IsDone(); it->Next()) children.push_back(it->Current());
  return children;
}

class SkinUIServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked again here
    // before the display is used.
    if (IsSkipped()) return;
    host = MapOverrideHost(display, kLeft, kTop, 300, 200);
  }
  void TearDown() override { DestroyHostWindow(display, host); }

  // The host's corner on the screen. The input helpers take screen coordinates, so tests add these
  // to a position inside the widget: kLeft + 80 arrives as x 80.
  static constexpr int kLeft = 40;
  static constexpr int kTop = 30;
  Window host = 0;
};

TEST_F(SkinUIServer, NativeWidgetUnderALightParentOpensInItsHostAboveTheReference) {
  auto* root = new CTestWidget("root", C2DRectangle(0, 0, 200, 150));
  GUI::CLightWidgetAdapter adapter(root, 1);
  ASSERT_TRUE(adapter.Create(AsWindowId(host)));
  GUI::CIsolationWidget below, reference, above;
  // Each new child goes on top of the earlier ones, so the creation order is also the stacking
  // order, from below up to above.
  for (GUI::CIsolationWidget* widget : {&below, &reference, &above}) ASSERT_TRUE(widget->Create(adapter));
  ASSERT_EQ(ChildrenOf(adapter), (std::vector<GUI::IWidget*>{&below, &reference, &above}));

  // Through the handler: the reference is the previous native sibling when the widget is queued.
  CFakeSkinUI skinUI;
  AppEngine::CSkinUIElementsHandler handler(nullptr, nullptr, &skinUI, nullptr, nullptr);
  // Pushing and popping reference leaves it behind as the previous native sibling. The adapter
  // pushed next is the parent, and the command queued under it remembers reference.
  handler.GetContext().PushContainer(&reference, nullptr);
  handler.PopContainer();
  handler.GetContext().PushContainer(&adapter, root);
  GUI::CIsolationWidget opened;
  handler.AddOpenWidgetCommand(&opened);
  handler.PopContainer();
  EXPECT_FALSE(opened.IsCreated()) << "nothing opens before the build";
  handler.BuildWidgets();
  ASSERT_TRUE(opened.IsCreated());
  EXPECT_EQ(opened.GetParent(), &adapter) << "the light parent's host";
  // The widget was created last and would be on top by default. Its place between reference and
  // above shows that it was restacked.
  EXPECT_EQ(ChildrenOf(adapter), (std::vector<GUI::IWidget*>{&below, &reference, &opened, &above}));

  // No reference: the view stays where creation put it (on top).
  GUI::CIsolationWidget plain;
  TOpenWidgetCommand<GUI::ILightWidget>(&plain, root, nullptr).Execute();
  EXPECT_EQ(ChildrenOf(adapter).back(), &plain);
  // A light parent without a host opens nothing.
  CTestWidget orphan("orphan", C2DRectangle(0, 0, 10, 10));
  GUI::CIsolationWidget unhosted;
  // A valid reference is passed on purpose: its own parent must not stand in for the host that
  // orphan lacks.
  TOpenWidgetCommand<GUI::ILightWidget>(&unhosted, &orphan, &reference).Execute();
  EXPECT_FALSE(unhosted.IsCreated());
}

// Records what reaches a light widget, with the modifiers and counts the widget tests read.
class CGestureLog : public GUI::CMouseTarget {
 public:
  // An entry is the gesture's name followed by the held modifiers, for example "rclick+ctrl".
  void OnRightClick(const GUI::IMouseEvent& e) override { entries.push_back("rclick" + Held(e)); }
  void OnLeftDoubleClick(const GUI::IMouseEvent& e) override { entries.push_back("dclick" + Held(e)); }
  void OnMouseDrag(const GUI::IMouseEvent& e) override {
    entries.push_back("drag" + Held(e) + "(" + std::to_string(e.GetPosition().x) + ")");
  }
  void OnMouseWheel(const GUI::IMouseWheelEvent& e) override {
    entries.push_back("wheel" + std::to_string(e.GetDelta()));
  }
  // Compares whole entries, so waiting for "rclick" is not satisfied by "rclick+ctrl".
  bool Has(const std::string& entry) const {
    for (const std::string& seen : entries)
      if (seen == entry) return true;
    return false;
  }
  int CountStartingWith(const std::string& head) const {
    int n = 0;
    // rfind with position 0 can only match at the start, which makes it a prefix test: "wheel1"
    // does not count "wheel-1".
    for (const std::string& seen : entries) n += seen.rfind(head, 0) == 0 ? 1 : 0;
    return n;
  }
  std::vector<std::string> entries;

 private:
  // Shift is added before control, so both together always read "+shift+ctrl".
  static std::string Held(const GUI::IMouseEvent& e) {
    std::string held;
    if (e.IsModifierDown(GUI::ModifierIndex::kShift)) held += "+shift";
    if (e.IsModifierDown(GUI::ModifierIndex::kControl)) held += "+ctrl";
    return held;
  }
};

TEST_F(SkinUIServer, HarnessDrivesRightClickShiftDragWheelDoubleClickAndAnswersABox) {
  auto* root = new CTestWidget("root", C2DRectangle(0, 0, 200, 150));
  // Declared before the adapter so that it is destroyed after it, as root keeps a plain pointer to
  // it.
  CGestureLog gestures;
  root->userMouse = &gestures;
  GUI::CLightWidgetAdapter adapter(root, 1);
  ASSERT_TRUE(adapter.Create(AsWindowId(host)));
  const Window ours = OrvelTest::XIdOf(adapter.GetHostWindow()->GetWindowId());
  // X sends pointer input only to viewable windows, so a click before this point could miss ours.
  ASSERT_TRUE(PumpUntil([&] { return WindowViewable(display, ours); }));

  ClickButtonAt(display, kLeft + 50, kTop + 50, 3);
  ASSERT_TRUE(PumpUntil([&] { return gestures.Has("rclick"); }));
  // Away from the first: a second press in place would count as a double click.
  ClickButtonAt(display, kLeft + 90, kTop + 50, 3, EHeld::kControl);
  ASSERT_TRUE(PumpUntil([&] { return gestures.Has("rclick+ctrl"); }));

  DragInSteps(display, kLeft + 20, kTop + 60, kLeft + 80, kTop + 60, 3, EHeld::kShift);
  // The last step ends at x 80, so once this entry is there the earlier steps have been logged too
  // and can be counted.
  ASSERT_TRUE(PumpUntil([&] { return gestures.Has("drag+shift(80)"); }));
  EXPECT_EQ(gestures.CountStartingWith("drag+shift("), 3) << "one drag per step";

  WheelAt(display, kLeft + 50, kTop + 50, true, 2);
  WheelAt(display, kLeft + 50, kTop + 50, false);
  // The one notch the other way is sent last. When it has arrived, both "wheel1" entries are in
  // the log.
  ASSERT_TRUE(PumpUntil([&] { return gestures.Has("wheel-1"); }));
  EXPECT_EQ(gestures.CountStartingWith("wheel1"), 2);

  DoubleClickAt(display, kLeft + 120, kTop + 40);
  ASSERT_TRUE(PumpUntil([&] { return gestures.Has("dclick"); }));

  CRecordingDialogResponder responder;
  // The answer has to be queued first, because ShowMessageBox returns only with an answer.
  responder.QueueBoxAnswer(1);
  GUI::CMessageBoxInfo info;
  info.caption = "Reset?";
  info.text = "All bands go flat.";
  info.buttons[0] = "OK";
  info.buttons[1] = "Cancel";
  info.buttonsCount = 2;
  EXPECT_EQ(GUI::ShowMessageBox(info, &loop), 1);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].heading, "Reset?");
  EXPECT_EQ(responder.boxes[0].body, "All bands go flat.");
  EXPECT_EQ(responder.boxes[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
  // The single queued answer was used up by the single box.
  EXPECT_FALSE(responder.HasQueuedAnswers());
}

}  // namespace
}  // namespace OrvelTest

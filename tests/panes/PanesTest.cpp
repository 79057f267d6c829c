// Tabs, the scroll pane and the tooltip's rules in trees of views that no window shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/TCommand.h"
#include "gui/controls/KeyViewLoop.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/panes/CScrollablePane.h"
#include "gui/panes/CTabWidget.h"
#include "gui/panes/CTooltip.h"
#include "gui/views/CViewNode.h"
#include "platform/windowing/events/KeyCodes.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/panes/CScrollablePaneTestAccess.h"
#include "tests/stdcontrols/ControlsSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using OrvelTest::CTestTree;
using Widgets::CScrollablePane;
using Widgets::CScrollablePaneTestAccess;
using Widgets::CTabWidget;

// A page that counts its deletions.
class CPage : public CCustomWidget {
 public:
  explicit CPage(int* deleted = nullptr) : mDeleted(deleted) {}
  ~CPage() override {
    if (mDeleted) ++*mDeleted;
  }

 private:
  int* mDeleted;
};

bool Shown(IWidget& page) {
  return page.IsCreated() && page.IsShown();
}

TEST(Tabs, TheIndexRules) {
  // Stored before the control exists, applied only when made; the first page added is selected.
  {
    CTestTree tree;
    CTabWidget tabs;
    EXPECT_EQ(tabs.GetSize(), C2DSize(200, 200));
    EXPECT_EQ(tabs.GetSelectedTab(), -1);
    tabs.SetSelectedTab(2);
    ASSERT_TRUE(tree.Add(tabs, C2DPoint()));
    CPage a, b, c;
    tabs.AddTab(&a, "A");
    tabs.AddTab(&b, "B");
    tabs.AddTab(&c, "C");
    EXPECT_EQ(tabs.GetSelectedTab(), 0);
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(c));
  }
  // Selecting an existing tab shows it; past the end is stored for the next create; negative
  // selects nothing; removing every tab keeps the index and reports nothing.
  CTestTree tree;
  CTabWidget tabs;
  ASSERT_TRUE(tree.Add(tabs, C2DPoint()));
  CPage a, b, c;
  for (auto* page : {&a, &b, &c}) tabs.AddTab(page, "Page");
  tabs.SetSelectedTab(1);
  EXPECT_EQ(tabs.GetSelectedTab(), 1);
  EXPECT_TRUE(Shown(b));
  EXPECT_FALSE(Shown(a));
  tabs.SetSelectedTab(-1);
  EXPECT_TRUE(Shown(b)) << "a negative index selects nothing";
  tabs.SetSelectedTab(7);
  EXPECT_EQ(tabs.GetSelectedTab(), 1) << "the tab on screen answers";
  tabs.RemoveAllTabs();
  EXPECT_EQ(tabs.GetTabCount(), 0);
  EXPECT_EQ(tabs.GetSelectedTab(), 1);
  EXPECT_FALSE(a.IsCreated() && CViewNode::FromHandle(a.GetNativeHandle())->GetSuperview() != nullptr);
}

TEST(Tabs, PagesMadeHereOrMovedHereSitAtThePageAreasCorner) {
  CTestTree tree;
  CPage elsewhere;
  elsewhere.SetPosition(C2DPoint(40, 40));
  ASSERT_TRUE(tree.Add(elsewhere, C2DPoint(40, 40)));
  Orvel::Core::ViewHandle view = elsewhere.GetNativeHandle();
  CTabWidget tabs;
  ASSERT_TRUE(tree.Add(tabs, C2DPoint(10, 10)));
  CPage fresh;
  tabs.AddTab(&fresh, "Fresh");
  tabs.AddTab(&elsewhere, "Moved");
  EXPECT_TRUE(fresh.IsCreated());
  EXPECT_EQ(elsewhere.GetNativeHandle(), view) << "moved, not made again";
  for (CPage* page : {&fresh, &elsewhere}) {
    EXPECT_EQ(page->GetPosition(), C2DPoint(0, 0));
    EXPECT_EQ(page->GetSize(), C2DSize(200 - 2, 200 - CTabWidget::kStripHeight - 1)) << "inside the frame";
    EXPECT_EQ(page->GetScreenPosition().y - tabs.GetScreenPosition().y, CTabWidget::kStripHeight);
  }
  // A press on the second tab and Left on the keyboard select as the user does.
  const C2DRectangle second = tabs.GetTabRect(1);
  OrvelTest::ClickAt(tabs, C2DPoint(second.x + 3, second.y + 3));
  EXPECT_EQ(tabs.GetSelectedTab(), 1);
  CInputState state;
  DispatchInput(OrvelTest::KeyMessage(KeyCodes::kLeft), state, *tabs.GetMouseTarget(), *tabs.GetKeyboardTarget());
  EXPECT_EQ(tabs.GetSelectedTab(), 0);
}

TEST(ScrollPane, OwnedContentIsDeletedOnceWhenReplaced) {
  CTestTree tree;
  int deleted = 0;
  {
    CScrollablePane pane;
    // Set before the pane exists: kept and owned, not shown.
    auto* early = new CPage(&deleted);
    ASSERT_TRUE(tree.Add(*early, C2DPoint()));
    pane.SetContent(early, true);
    ASSERT_TRUE(tree.Add(pane, C2DPoint()));
    EXPECT_NE(CViewNode::FromHandle(early->GetNativeHandle())->GetSuperview(),
              CViewNode::FromHandle(pane.GetNativeHandle())->GetSubviews().front());
    auto* first = new CPage(&deleted);
    ASSERT_TRUE(tree.Add(*first, C2DPoint()));
    pane.SetContent(first, true);
    EXPECT_EQ(deleted, 1);
    pane.SetContent(first, true);
    EXPECT_EQ(deleted, 1) << "the same content again stays";
    auto* second = new CPage(&deleted);
    ASSERT_TRUE(tree.Add(*second, C2DPoint()));
    pane.SetContent(second, true);
    EXPECT_EQ(deleted, 2);
    CPage kept(&deleted);
    ASSERT_TRUE(tree.Add(kept, C2DPoint()));
    pane.SetContent(&kept, false);
    EXPECT_EQ(deleted, 3);
    pane.SetContent(nullptr, false);
    EXPECT_EQ(deleted, 3) << "not owned: kept";
    auto* last = new CPage(&deleted);
    ASSERT_TRUE(tree.Add(*last, C2DPoint()));
    pane.SetContent(last, true);
  }
  EXPECT_EQ(deleted, 5) << "the pane deletes what it owns; the kept page went with its scope";
}

// A view that takes the keyboard focus, as a text field does.
class CField : public CCustomWidget {
 public:
  CField() { SetCanBecomeKeyView(true); }

 protected:
  bool OnAcceptsFirstResponder() override { return true; }
  bool OnBecomeFirstResponder() override { return true; }
  bool OnResignFirstResponder() override { return true; }
};

TEST(ScrollPane, AViewOfTheContentTakingTheFocusIsScrolledIntoView) {
  CTestTree tree;
  CScrollablePane pane;
  pane.SetSize(C2DSize(100, 80));
  ASSERT_TRUE(tree.Add(pane, C2DPoint()));
  pane.SetHasVerticalScroller(true);
  CPage content;
  content.SetSize(C2DSize(80, 330));
  ASSERT_TRUE(tree.Add(content, C2DPoint()));
  // Ten rows of one field, 30 points apart, and an eleventh field inside a group at the end.
  CField fields[10];
  for (int i = 0; i < 10; ++i) {
    fields[i].SetSize(C2DSize(50, 20));
    fields[i].SetPosition(C2DPoint(10, 30 * i + 5));
    ASSERT_TRUE(fields[i].Create(content));
  }
  CPage group;
  group.SetSize(C2DSize(80, 30));
  group.SetPosition(C2DPoint(0, 300));
  ASSERT_TRUE(group.Create(content));
  CField nested;
  nested.SetSize(C2DSize(50, 20));
  nested.SetPosition(C2DPoint(10, 5));
  ASSERT_TRUE(nested.Create(group));
  pane.SetContent(&content, false);
  CField outside;
  outside.SetSize(C2DSize(50, 20));
  ASSERT_TRUE(tree.Add(outside, C2DPoint(200, 150)));

  // Given the focus by a call: the least scroll that shows it, its bottom at the clip's bottom, or its top at the top.
  fields[5].SetFocus(true);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 175 - 80));
  fields[4].SetFocus(true);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 175 - 80)) << "already shown";
  fields[1].SetFocus(true);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 35));
  nested.SetFocus(true);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 325 - 80)) << "inside a group of the content";
  EXPECT_EQ(content.GetPosition(), C2DPoint(0, -(325 - 80)));
  outside.SetFocus(true);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 325 - 80)) << "a view outside the pane moves nothing";

  // Tab from the first field to the last and Shift+Tab back: the focused field is always within the clip.
  fields[0].SetFocus(true);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 5));
  const auto shown = [&](CWidget& field) {
    CViewNode* node = CViewNode::FromHandle(field.GetNativeHandle());
    const int top = field.GetPosition().y - pane.GetScrollPosition().y;
    return node->GetFirstResponder() == node && top >= 0 && top + 20 <= 80;
  };
  for (int i = 1; i < 10; ++i) {
    ASSERT_TRUE(KeyViewLoop::SelectNextKeyView(pane.GetNativeHandle(), false));
    EXPECT_TRUE(shown(fields[i])) << "Tab to row " << i << " at " << pane.GetScrollPosition().y;
  }
  for (int i = 8; i >= 0; --i) {
    ASSERT_TRUE(KeyViewLoop::SelectNextKeyView(pane.GetNativeHandle(), true));
    EXPECT_TRUE(shown(fields[i])) << "Shift+Tab to row " << i << " at " << pane.GetScrollPosition().y;
  }
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 5));
}

TEST(ScrollPane, ScrollersShowOnlyWhenNeededAndLinesMoveTheContent) {
  CTestTree tree;
  CScrollablePane pane;
  pane.SetSize(C2DSize(100, 80));
  ASSERT_TRUE(tree.Add(pane, C2DPoint()));
  pane.SetHasVerticalScroller(true);
  CPage content;
  content.SetSize(C2DSize(80, 60));
  ASSERT_TRUE(tree.Add(content, C2DPoint(30, 30)));
  pane.SetContent(&content, false);
  EXPECT_EQ(content.GetPosition(), C2DPoint(0, 0)) << "the top shows first";
  EXPECT_FALSE(CScrollablePaneTestAccess::IsVerticalScrollerShown(pane));
  content.SetSize(C2DSize(80, 300));
  EXPECT_TRUE(CScrollablePaneTestAccess::IsVerticalScrollerShown(pane));
  EXPECT_FALSE(CScrollablePaneTestAccess::IsHorizontalScrollerShown(pane)) << "not asked for";

  CInputState state;
  auto key = [&](std::uint8_t code) {
    DispatchInput(OrvelTest::KeyMessage(code), state, *pane.GetMouseTarget(), *pane.GetKeyboardTarget());
  };
  key(KeyCodes::kDown);
  EXPECT_EQ(content.GetPosition(), C2DPoint(0, -1)) << "one line is one point unless set";
  pane.SetVerticalLineScroll(20);
  key(KeyCodes::kDown);
  EXPECT_EQ(content.GetPosition(), C2DPoint(0, -21));
  pane.ScrollLines(0, 100);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 300 - 80)) << "kept within the content";
  key(KeyCodes::kUp);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 200));
  // The wheel turned up moves towards the top by a line.
  CInputMessage wheel;
  CDummyEvent native;
  wheel.native = &native;
  wheel.kind = EInputKind::kWheel;
  wheel.wheelDelta = 1;
  DispatchInput(wheel, state, *pane.GetMouseTarget(), *pane.GetKeyboardTarget());
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 180));
  // Over the content, whose default target leaves the wheel to the widgets around it.
  DispatchInput(wheel, state, *content.GetMouseTarget(), *content.GetKeyboardTarget());
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 160));
  content.SetSize(C2DSize(80, 50));
  EXPECT_FALSE(CScrollablePaneTestAccess::IsVerticalScrollerShown(pane)) << "hidden again once it fits";
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 0));
}

TEST(ScrollPane, TheThumbFollowsADragTheTrackPagesAndTheWheelComesThroughTheContent) {
  CTestTree tree;
  CScrollablePane pane;
  pane.SetSize(C2DSize(100, 80));
  ASSERT_TRUE(tree.Add(pane, C2DPoint()));
  pane.SetHasVerticalScroller(true);
  // The content is a tree of light widgets: a text that leaves the wheel alone and a control that takes it.
  OrvelTest::Log log;
  auto* text = new OrvelTest::CTestWidget("text", C2DRectangle(0, 0, 85, 300), &log);
  text->userMouse = text->CLightWidget::GetMouseTarget();
  auto* knob = new OrvelTest::CTestWidget("knob", C2DRectangle(10, 10, 20, 20), &log);
  knob->SetTakesWheel(true);
  text->AddChild(knob, 1);
  CLightWidgetAdapter content(text, 1);
  ASSERT_TRUE(tree.Add(content, C2DPoint()));
  pane.SetContent(&content, false);
  ASSERT_TRUE(CScrollablePaneTestAccess::IsVerticalScrollerShown(pane));

  // 300 shown through 80: the thumb is 13 of the 50 points between the arrows, and moves over 37.
  const int bar = 100 - CScrollablePane::kScrollerWidth + 7;
  const auto thumb = [&] { return CScrollablePane::Thumb(80, pane.GetScrollPosition().y, 80, 300); };
  ASSERT_EQ(thumb().offset, CScrollablePane::kScrollerWidth);
  ASSERT_EQ(thumb().length, 13);
  CInputState state;
  CDummyEvent native;
  const auto send = [&](EInputKind kind, int y) {
    CInputMessage message;
    message.native = &native;
    message.clickCount = 1;
    message.kind = kind;
    message.position = C2DPoint(bar, y);
    DispatchInput(message, state, *pane.GetMouseTarget(), *pane.GetKeyboardTarget());
  };
  // Taken 5 points into the thumb and dragged: it stays under the pointer, and past the ends it stops there.
  const int grab = thumb().offset + 5;
  send(EInputKind::kLeftDown, grab);
  const struct {
    int pointer;
    int thumbAt;
  } drags[] = {{grab + 10, CScrollablePane::kScrollerWidth + 10},
               {grab + 20, CScrollablePane::kScrollerWidth + 20},
               {grab + 500, CScrollablePane::kScrollerWidth + 37},
               {grab - 500, CScrollablePane::kScrollerWidth}};
  for (const auto& drag : drags) {
    send(EInputKind::kDrag, drag.pointer);
    EXPECT_NEAR(thumb().offset, drag.thumbAt, 1) << "pointer at " << drag.pointer;
  }
  send(EInputKind::kDrag, grab + 500);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 300 - 80)) << "the thumb at the end shows the content's end";
  EXPECT_EQ(content.GetPosition(), C2DPoint(0, -(300 - 80)));
  send(EInputKind::kLeftUp, grab + 500);
  send(EInputKind::kDrag, grab);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 300 - 80)) << "released, the pointer moves it no more";

  // A press on the track pages towards the pointer, one line of what was shown staying in view.
  pane.ScrollLines(0, -1000);
  send(EInputKind::kLeftDown, 50);
  send(EInputKind::kLeftUp, 50);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 79));
  send(EInputKind::kLeftDown, 50);
  send(EInputKind::kLeftUp, 50);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 158));
  send(EInputKind::kLeftDown, CScrollablePane::kScrollerWidth + 1);
  send(EInputKind::kLeftUp, CScrollablePane::kScrollerWidth + 1);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 79));

  // The wheel over the content: a line per notch unless the control with the focus takes it.
  pane.SetVerticalLineScroll(20);
  const OrvelTest::CFakeWheelEvent up;
  content.GetMouseTarget()->OnMouseWheel(up);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 59)) << "nothing has the focus";
  knob->SetFocus(true);
  log.clear();
  content.GetMouseTarget()->OnMouseWheel(up);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 59)) << "the control took it";
  EXPECT_EQ(log, (OrvelTest::Log{"knob:wheel"}));
  text->SetFocus(true);
  content.GetMouseTarget()->OnMouseWheel(up);
  EXPECT_EQ(pane.GetScrollPosition(), C2DPoint(0, 39)) << "the text left it";
  pane.SetContent(nullptr, false);
}

// Counts the notifications of a text.
struct CCounter : Orvel::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

TEST(Tooltip, EverySetTextNotifiesAndAppearanceSettingsDoNothing) {
  Widgets::CTooltip tip(true);
  EXPECT_TRUE(tip.IsBalloon());
  CCounter counter;
  tip.GetText().GetValueChangedEvent().AddListener(&counter);
  tip.SetText("Gain");
  tip.SetText("Gain");
  EXPECT_EQ(counter.count, 2);
  tip.GetText().GetValueChangedEvent().RemoveAllListener(&counter);
  tip.SetDelay(10);
  tip.SetTextColor(0xFF0000);
  tip.SetBackgroundColor(0x00FF00);
  EXPECT_EQ(tip.GetTextColor(), 0U);
  EXPECT_EQ(tip.GetBackgroundColor(), 0U);
  EXPECT_EQ(tip.GetTag(), -1);
}

TEST(Tooltip, TheTextIsReadWhereTheWidgetIsHitAndShown) {
  CTestTree tree;
  CPage widget;
  widget.SetSize(C2DSize(100, 20));
  ASSERT_TRUE(tree.Add(widget, C2DPoint(5, 5)));
  Widgets::CTooltip tip;
  tip.SetText("first");
  ASSERT_TRUE(tip.CreateInWidget(widget));
  EXPECT_EQ(tip.GetTag(), -1) << "no window: nothing registered";
  std::string text;
  const struct {
    C2DPoint point;
    bool shows;
  } kCases[] = {{{0, 0}, true}, {{99, 19}, true}, {{100, 10}, false}, {{50, 20}, false}, {{-1, 5}, false}};
  for (const auto& c : kCases) EXPECT_EQ(tip.GetTooltipText(c.point, text), c.shows) << c.point.x << "," << c.point.y;
  tip.SetText("second");
  ASSERT_TRUE(tip.GetTooltipText(C2DPoint(1, 1), text));
  EXPECT_EQ(text, "second") << "read when asked";
  widget.Show(false);
  EXPECT_FALSE(tip.GetTooltipText(C2DPoint(1, 1), text)) << "hidden";
}

TEST(Tooltip, AWidgetDestroyedUnderItsTooltipIsForgotten) {
  CTestTree tree;
  auto* widget = new CPage;
  ASSERT_TRUE(tree.Add(*widget, C2DPoint()));
  Widgets::CTooltip tip;
  tip.CreateInWidget(*widget);
  delete widget;
  std::string text;
  EXPECT_FALSE(tip.GetTooltipText(C2DPoint(1, 1), text));
}

}  // namespace

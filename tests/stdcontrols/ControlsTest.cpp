// Push buttons and check boxes in a tree of views without a server: which inputs click, the order a
// check box reports in, what stays silent, the two check box styles, bad titles, and the Tab order.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "gui/controls/ControlLook.h"
#include "gui/controls/KeyViewLoop.h"
#include "gui/native/CNativeHost.h"
#include "platform/windowing/events/KeyCodes.h"
#include "tests/stdcontrols/ControlsSupport.h"

namespace OrvelTest {
namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Graphics::CDIBBitmap;
using Widgets::CButton;

// One row of the click table. The points are in the button's coordinates, and clicks counts what
// the pointer alone should cause, before the test also calls Click.
struct ButtonCase {
  const char* what;
  bool create;
  bool enabled;
  C2DPoint down;
  C2DPoint up;
  int clicks;
};

class ButtonClicks : public testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonClicks, OnlyAPressAndReleaseInsideAnEnabledButtonClicks) {
  const ButtonCase& c = GetParam();
  CTestTree tree;
  CButton button;
  // The table relies on this size: (0, 0) and (79, 24) are the first and last pixels of an 80 by
  // 25 button, and x 90 is outside it.
  EXPECT_EQ(button.GetSize(), C2DSize(80, 25));
  EXPECT_TRUE(button.CanBecomeKeyView());
  if (c.create) {
    ASSERT_TRUE(tree.Add(button, C2DPoint(10, 10)));
  }
  button.Enable(c.enabled);
  Log log;
  CLogCommand onClick(&log, "click");
  button.GetClickEvent()->AddListener(&onClick);
  ClickAt(button, c.down, c.up);
  EXPECT_EQ(static_cast<int>(log.size()), c.clicks) << c.what;
  button.Click();
  // Click needs a created, enabled button but no pointer position. The row "released outside"
  // therefore expects 0 after the pointer and 1 after Click, while "inside" goes from 1 to 2.
  const int byClick = c.create && c.enabled ? 1 : 0;
  EXPECT_EQ(static_cast<int>(log.size()), c.clicks + byClick) << c.what << ": Click takes the same path";
  button.GetClickEvent()->RemoveAllListener(&onClick);
}

INSTANTIATE_TEST_SUITE_P(Button, ButtonClicks,
                         testing::Values(ButtonCase{"inside", true, true, {40, 12}, {40, 12}, 1},
                                         ButtonCase{"released outside", true, true, {40, 12}, {90, 12}, 0},
                                         ButtonCase{"edges are inside", true, true, {0, 0}, {79, 24}, 1},
                                         ButtonCase{"disabled", true, false, {40, 12}, {40, 12}, 0},
                                         ButtonCase{"not created", false, true, {40, 12}, {40, 12}, 0}));

TEST(Button, SpaceClicksTheButtonReturnAndTabAreLeftToTheWindow) {
  CTestTree tree;
  CButton button;
  ASSERT_TRUE(tree.Add(button, C2DPoint(10, 10)));
  Log log;
  CLogCommand onClick(&log, "click");
  button.GetClickEvent()->AddListener(&onClick);
  CInputState state;
  for (std::uint8_t key : {KeyCodes::kSpace, KeyCodes::kReturn, KeyCodes::kTab}) {
    // DispatchInput returns true when nothing took the message. Only Space is taken by the button.
    // The other two come back so that the window can use them for its default button and focus
    // order.
    const bool toWindow = DispatchInput(KeyMessage(key), state, *button.GetMouseTarget(), *button.GetKeyboardTarget());
    EXPECT_EQ(toWindow, key != KeyCodes::kSpace) << int{key};
  }
  // Only key-down messages were sent, so the press of Space is enough to click, without a release.
  EXPECT_EQ(log.size(), 1u);
  button.GetClickEvent()->RemoveAllListener(&onClick);
}

// Deletes the button from its own click event.
struct CDeleter : Orvel::Core::ICommand {
  // Destroys the button and its click event while that event is still calling this command. The
  // command itself is owned by the test, so it outlives the call.
  void Execute() override { button.reset(); }
  std::unique_ptr<CButton> button;
};

TEST(Button, AClickListenerMayDeleteTheButton) {
  CTestTree tree;
  // The two ways in are covered separately, because the button disappears under different callers:
  // the dispatch of the release, and Click itself.
  for (bool byPointer : {true, false}) {
    CDeleter deleter;
    deleter.button = std::make_unique<CButton>();
    // This reference dangles once the click has run, so everything after it looks at the owner and
    // the tree only. The listener is not removed either, as its event is gone with the button.
    CButton& button = *deleter.button;
    ASSERT_TRUE(tree.Add(button, C2DPoint(10, 10)));
    button.GetClickEvent()->AddListener(&deleter);
    if (byPointer) {
      ClickAt(button, C2DPoint(5, 5));
    } else {
      button.Click();
    }
    EXPECT_EQ(deleter.button, nullptr);
    // The root's first subview is the content's view, and the button's view was its only child.
    EXPECT_TRUE(tree.root.GetSubviews()[0]->GetSubviews().empty()) << "its view went with it";
  }
}

TEST(CheckBox, AClickRunsTheHandlerThenTheEventWithTheNewStateAndSetCheckedIsSilent) {
  CTestTree tree;
  Log log;
  CTestCheckBox box(&log);
  EXPECT_EQ(box.GetSize(), C2DSize(18, 18));
  EXPECT_TRUE(box.CanBecomeKeyView());
  EXPECT_FALSE(box.IsChecked());
  ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
  ClickAt(box, C2DPoint(9, 9));
  ClickAt(box, C2DPoint(9, 9));
  // Two clicks toggle the box on and off again. The handler's entry comes before the event's, and
  // both already see the new state.
  EXPECT_EQ(log, (Log{"handler:1", "event:1", "handler:0", "event:0"}));
  log.clear();
  box.SetChecked(true);
  EXPECT_TRUE(box.IsChecked());
  box.SetChecked(false);
  EXPECT_FALSE(box.IsChecked());
  EXPECT_TRUE(log.empty()) << "SetChecked notifies nothing";
}

TEST(CheckBox, StateAndTitleBeforeCreateAreNotKept) {
  CTestTree tree;
  Log log;
  CTestCheckBox box(&log);
  // Setting the state before Create has no effect, not even a delayed one: the box is still
  // unchecked once it has been created.
  box.SetChecked(true);
  EXPECT_FALSE(box.IsChecked()) << "nothing to hold the state yet";
  ClickAt(box, C2DPoint(9, 9));
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
  EXPECT_FALSE(box.IsChecked());
}

// Deletes itself from its handler.
class CSelfDeletingBox : public Widgets::CCheckBoxBase, public IButtonEventsHandler {
 public:
  explicit CSelfDeletingBox(std::unique_ptr<CSelfDeletingBox>* owner) : mOwner(owner) {}
  void OnClick() override { mOwner->reset(); }

 protected:
  IButtonEventsHandler* GetEventsHandler() override { return this; }

 private:
  std::unique_ptr<CSelfDeletingBox>* mOwner;
};

TEST(CheckBox, AHandlerThatDeletesTheBoxEndsTheClickThere) {
  CTestTree tree;
  Log log;
  CLogCommand onClick(&log, "event");
  // Taking the address of box inside its own initializer works because the constructor only stores
  // it. It is first used in OnClick, when box already owns the object.
  std::unique_ptr<CSelfDeletingBox> box = std::make_unique<CSelfDeletingBox>(&box);
  ASSERT_TRUE(tree.Add(*box, C2DPoint(10, 10)));
  box->GetClickEvent()->AddListener(&onClick);
  ClickAt(*box, C2DPoint(9, 9));
  EXPECT_EQ(box, nullptr);
  // The event would come after the handler, so a box that is gone must not go on to fire it. The
  // command is declared before the box and is still alive to record such a call.
  EXPECT_TRUE(log.empty()) << "no event from a deleted box";
}

// Keeps its state in a value of its own, as the skin's parameter boxes do: the widget's invalidation
// brings the box in line with the value, the handler the value in line with the box.
class CValueCheckBox : public Widgets::CCheckBoxBase, public IButtonEventsHandler {
 public:
  // Runs during Create and whenever the widget invalidates itself. The state is set before the
  // base class invalidates, so the repaint shows the value.
  void Invalidate() override {
    SetChecked(value);
    CCheckBoxBase::Invalidate();
  }
  // Must run before any invalidation that follows a toggle. An invalidation in between would copy
  // the old value back into the box and undo the click.
  void OnClick() override { value = IsChecked(); }
  // Starts as true, unlike a new box, so the copy made during Create is visible.
  bool value = true;

 protected:
  IButtonEventsHandler* GetEventsHandler() override { return this; }
};

TEST(CheckBox, CreateBringsADerivedValueInAndRepaintingNeverUndoesAClick) {
  CTestTree tree;
  CValueCheckBox box;
  ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
  EXPECT_TRUE(box.IsChecked()) << "Create ends with the widget's invalidation";
  ClickAt(box, C2DPoint(9, 9));
  EXPECT_FALSE(box.value);
  EXPECT_FALSE(box.IsChecked());
  // Changing the focus and the enabled state gives the box reasons to invalidate again. Since the
  // click has already made the value false, copying it back changes nothing.
  box.SetFocus(true);
  box.Enable(false);
  EXPECT_FALSE(box.IsChecked());
}

// The red of a pixel of the 32-bit layout (B, G, R, A bytes).
int RedAt(const CDIBBitmap& bitmap, int x, int y) {
  // Four bytes per pixel and rows without padding. In the 300 pixel wide bitmap below, (70, 12) is
  // at 12 * 1200 + 70 * 4 + 2 = 14682.
  return bitmap.GetBits()[y * bitmap.GetSize().width * 4 + x * 4 + 2];
}

TEST(CheckBox, PushLikeAndSwitchStylesChangeWithoutMakingTheControlAgain) {
  CTestTree tree;
  Log log;
  CTestCheckBox box(&log);
  box.SetPushLike(true);
  box.SetSize(C2DSize(80, 25));
  ASSERT_TRUE(tree.Add(box, C2DPoint(0, 0)));
  // Kept to compare later: changing the style must leave this view in place, since a new one could
  // lose the state and the place in the tree.
  Orvel::Core::ViewHandle view = box.GetNativeHandle();
  CDIBBitmap bitmap(C2DSize(300, 200), 32);
  // Far right of the control: the push face covers it, the check box style leaves it empty.
  const auto faceAtRight = [&] {
    // The bitmap is reused between calls, so the switch to the check box style passes only if
    // repainting covers the old push face.
    PaintViewTree(&tree.root, bitmap, C2DRectangle(0, 0, 300, 200));
    return RedAt(bitmap, 70, 12) != 0;
  };
  EXPECT_TRUE(faceAtRight());
  box.SetPushLike(false);
  EXPECT_FALSE(faceAtRight());
  EXPECT_EQ(box.GetNativeHandle(), view) << "the same view";
  // Clicks once in each style, so the log shows one toggle on and one off. The check between them
  // shows that the state lasted through the switch.
  ClickAt(box, C2DPoint(9, 12));
  box.SetPushLike(true);
  EXPECT_TRUE(faceAtRight());
  EXPECT_TRUE(box.IsChecked()) << "the state survives the style change";
  ClickAt(box, C2DPoint(60, 12));
  EXPECT_FALSE(box.IsChecked()) << "a push-like box toggles too";
  EXPECT_EQ(log, (Log{"handler:1", "event:1", "handler:0", "event:0"}));
}

TEST(CheckBoxLook, TheTitleKeepsClearOfTheFocusRingAtEverySize) {
  // The second rectangle has an offset, which would expose a calculation that ignores the origin.
  // The third is only 10 high, less than the 18 of a default box.
  for (const C2DRectangle& rect :
       {C2DRectangle(0, 0, 100, 18), C2DRectangle(7, 3, 60, 40), C2DRectangle(0, 0, 30, 10)}) {
    const C2DRectangle ring = ControlLook::CheckBoxFocusRect(rect);
    const C2DRectangle title = ControlLook::CheckBoxTitleRect(rect);
    EXPECT_GE(title.x - (ring.x + ring.width), 4) << "at least four clear pixels between ring and text";
    EXPECT_GE(ring.x, rect.x) << "the ring inside the control";
  }
}

// One title and its repaired form. The input may be null, which has to give an empty string.
struct Utf8Case {
  const char* input;
  const char* expected;
};

class Utf8Repair : public testing::TestWithParam<Utf8Case> {};

// A cut-short but so far valid start becomes one mark, as with F0 9F 98. In E0 80 80 the second
// byte can never follow E0, so each of the three bytes is a part of its own and gets a mark.
TEST_P(Utf8Repair, InvalidSequencesBecomeOneMarkPerMaximalPart) {
  EXPECT_EQ(ControlLook::MakeValidUtf8(GetParam().input), GetParam().expected);
}

// The replacement character U+FFFD in UTF-8. A macro can be joined with neighbouring string
// literals, which a constant could not.
#define MARK "\xEF\xBF\xBD"
// "A\xFF" and "B" are separate literals because a hex escape takes in every hex digit that
// follows, and B would be read as part of the number. F4 90 80 80 lies beyond U+10FFFF, the last
// code point, so its four bytes give four marks.
INSTANTIATE_TEST_SUITE_P(Title, Utf8Repair,
                         testing::Values(Utf8Case{nullptr, ""}, Utf8Case{"Ok \xC2\xB5s", "Ok \xC2\xB5s"},
                                         Utf8Case{"A\xFF"
                                                  "B",
                                                  "A" MARK "B"},
                                         Utf8Case{"\xC3(", MARK "("},
                                         Utf8Case{"\xE0\x80\x80", MARK MARK MARK},  // overlong
                                         Utf8Case{"\xED\xA0\x80", MARK MARK MARK},  // surrogate
                                         Utf8Case{"\xF4\x90\x80\x80", MARK MARK MARK MARK},
                                         Utf8Case{"x\xF0\x9F\x98", "x" MARK},  // cut short
                                         Utf8Case{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}));
#undef MARK

// The control's pixels with a title.
std::vector<std::uint8_t> Drawn(const char* title) {
  CTestTree tree;
  CButton button;
  tree.Add(button, C2DPoint(0, 0));
  button.SetTitle(title);
  // As large as a button of the default size at the origin, so the 80 * 25 * 4 = 8000 bytes
  // returned hold the control and nothing around it.
  CDIBBitmap bitmap(C2DSize(80, 25), 32);
  PaintViewTree(&tree.root, bitmap, C2DRectangle(0, 0, 80, 25));
  return std::vector<std::uint8_t>(bitmap.GetBits(), bitmap.GetBits() + 80 * 25 * 4);
}

TEST(Button, NullTitlesAreEmptyAndInvalidUtf8IsDrawnWithReplacementMarks) {
  EXPECT_EQ(Drawn(nullptr), Drawn(""));
  const auto invalid = Drawn(
      "A\xFF"
      "B");
  EXPECT_EQ(invalid, Drawn("A\xEF\xBF\xBD"
                           "B"));
  // Without these two checks the test would also pass if titles were not drawn at all, or if the
  // invalid byte were simply dropped.
  EXPECT_NE(invalid, Drawn("AB"));
  EXPECT_NE(Drawn("AB"), Drawn(""));
}

TEST(KeyViewLoop, TabVisitsShownEnabledControlsInTreeOrderAndWraps) {
  CTestTree tree;
  CButton first;
  CButton disabled;
  CButton hidden;
  Log log;
  CTestCheckBox box(&log);
  // The buttons are given no positions, so the expected order can come only from the order of
  // creation in the tree. The box is made last.
  for (CWidget* control : std::initializer_list<CWidget*>{&first, &disabled, &hidden}) {
    ASSERT_TRUE(control->CreateInWidget(tree.content));
  }
  ASSERT_TRUE(tree.Add(box, C2DPoint(0, 100)));
  disabled.Enable(false);
  hidden.Show(false);
  Orvel::Core::ViewHandle view = tree.content.GetNativeHandle();
  const auto tab = [&](std::uint32_t modifiers) {
    const CInputMessage message = KeyMessage(KeyCodes::kTab, modifiers);
    // The result says that Tab was used up. The view passed in is the top of the tree to search,
    // here the content's.
    EXPECT_TRUE(KeyViewLoop::HandleKeyDown(CKeyEvent(message), view));
  };
  tab(0);
  EXPECT_TRUE(first.HasFocus()) << "from no focus: the first";
  tab(0);
  EXPECT_TRUE(box.HasFocus());
  EXPECT_FALSE(first.HasFocus());
  // From the box, the last in the tree, the order starts over at the first button. The disabled
  // and the hidden one in between are never stopped at.
  tab(0);
  EXPECT_TRUE(first.HasFocus()) << "wraps";
  tab(ModifierFlag::kShift);
  EXPECT_TRUE(box.HasFocus()) << "backwards";
  disabled.SetFocus(true);
  EXPECT_FALSE(disabled.HasFocus()) << "a disabled control takes no focus";
  const CInputMessage space = KeyMessage(KeyCodes::kSpace);
  // Space does not move the focus, so it is turned down and left to others. A null view has
  // nothing to select and gives false as well.
  EXPECT_FALSE(KeyViewLoop::HandleKeyDown(CKeyEvent(space), view));
  EXPECT_FALSE(KeyViewLoop::SelectNextKeyView(nullptr, false));
}

TEST(ControlLook, ALongPathLosesItsStartAtAFolderSoTheNamesNearestTheFileStay) {
  // The bitmap only supplies a surface to measure text on, so its size does not matter.
  CDIBBitmap bitmap(C2DSize(8, 8), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  ASSERT_NE(surface, nullptr);
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string presets = "/home/someone/Documents/Corvane Audio/Corvane's Tovra EQ 5/Mono-Stereo/Presets";
  surface->SetFont(ControlLook::GetControlFont());
  // The room is measured with the same font instead of being fixed as a number, so the test holds
  // whatever font is installed. It must come after SetFont. At exactly this width two folders fit,
  // and one pixel less drops Mono-Stereo.
  const int width = [&](const std::string& text) {
    return surface->GetTextExtent(text.c_str()).width;
  }(ellipsis + "/Mono-Stereo/Presets");
  const struct {
    const char* what;
    std::string path;
    int width;
    std::string expected;
  } rows[] = {
      {"fits", "/home/a", 400, "/home/a"},
      {"two folders fit", presets, width, ellipsis + "/Mono-Stereo/Presets"},
      {"one folder fits", presets, width - 1, ellipsis + "/Presets"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ControlLook::ShortenPathFromStart(*surface, row.path, row.width), row.expected) << row.what;
  // A last name wider than the room keeps its end, never cut inside a character.
  const std::string name = "/Pr\xC3\xA9r\xC3\xA9glages tr\xC3\xA8s longs";
  // Tries widths from 1 to 113 pixels, so the cut falls at many places in a name with two-byte
  // letters.
  for (int room = 1; room < 120; room += 7) {
    const std::string shown = ControlLook::ShortenPathFromStart(*surface, name, room);
    // A cut inside a character would leave a stray byte, which the repair would replace, and the
    // texts would differ.
    EXPECT_EQ(ControlLook::MakeValidUtf8(shown.c_str()), shown) << room;
    EXPECT_EQ(shown.rfind(ellipsis, 0), 0u) << room;
    // What follows the three bytes of the ellipsis must be the exact end of the name. If "longs"
    // is left, shown has 8 bytes and is compared with the last 5 of the name.
    EXPECT_EQ(name.substr(name.size() - (shown.size() - ellipsis.size())), shown.substr(ellipsis.size())) << room;
  }
}

}  // namespace
}  // namespace OrvelTest

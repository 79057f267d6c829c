// The native widget's dispatcher table: which target calls each input message makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/events/CDummyEvent.h"
#include "gui/events/InputDispatch.h"
#include "tests/events/RecordingTargets.h"

namespace {

using namespace Orvel::GUI;
using OrvelTest::CRecordingKeyboard;
using OrvelTest::CRecordingMouse;

// One message cut down to what the click rules depend on. The count comes with the message; the
// dispatcher is not asked to work it out.
struct CStep {
  EInputKind kind;
  int clickCount;
};

// The separator goes in front of each call except the first, which is recognised by the text still
// being empty. No calls give an empty string, which is what the NotDispatched case expects.
std::string Join(const std::vector<std::string>& calls) {
  std::string text;
  for (const auto& call : calls) text += (text.empty() ? "" : ", ") + call;
  return text;
}

struct CDispatchCase {
  const char* name;
  std::vector<CStep> steps;
  const char* expected;
};

class DispatchTable : public testing::TestWithParam<CDispatchCase> {};

TEST_P(DispatchTable, CallsTheTargetsInOrder) {
  // The state is shared by all steps of a case because a release ends in a click only if its press
  // was seen before. With a fresh state per step, {down 1, up 1} would lose its LeftClick and look
  // like ReleaseWithoutPress.
  CInputState state;
  CRecordingMouse mouse;
  CRecordingKeyboard keyboard;
  CDummyEvent native;
  for (const CStep& step : GetParam().steps) {
    CInputMessage message;
    message.kind = step.kind;
    message.clickCount = step.clickCount;
    message.native = &native;
    DispatchInput(message, state, mouse, keyboard);
  }
  EXPECT_EQ(Join(mouse.calls), GetParam().expected);
  EXPECT_TRUE(keyboard.calls.empty());
}

using K = EInputKind;
// The count picks the calls. Left counts 1 and 3 give LeftDown on the press and LeftClick after
// LeftUp; counts 2 and 4 give nothing on the press and LeftDoubleClick after LeftUp. The right
// button agrees for 1, 2 and 3, but differs at 4: its press and click are both silent and only
// RightUp remains. So {right 3, right 4} reads RightDown, RightUp, RightClick, RightUp.
INSTANTIATE_TEST_SUITE_P(
    Clicks, DispatchTable,
    testing::Values(
        CDispatchCase{"LeftDouble",
                      {{K::kLeftDown, 1}, {K::kLeftUp, 1}, {K::kLeftDown, 2}, {K::kLeftUp, 2}},
                      "LeftDown, LeftUp, LeftClick, LeftUp, LeftDoubleClick"},
        CDispatchCase{"LeftTripleEndsInClick",
                      {{K::kLeftDown, 1},
                       {K::kLeftUp, 1},
                       {K::kLeftDown, 2},
                       {K::kLeftUp, 2},
                       {K::kLeftDown, 3},
                       {K::kLeftUp, 3}},
                      "LeftDown, LeftUp, LeftClick, LeftUp, LeftDoubleClick, LeftDown, LeftUp, LeftClick"},
        CDispatchCase{"LeftCountFourIsDouble", {{K::kLeftDown, 4}, {K::kLeftUp, 4}}, "LeftUp, LeftDoubleClick"},
        CDispatchCase{"RightDouble",
                      {{K::kRightDown, 1}, {K::kRightUp, 1}, {K::kRightDown, 2}, {K::kRightUp, 2}},
                      "RightDown, RightUp, RightClick, RightUp, RightDoubleClick"},
        CDispatchCase{"RightTripleThenFour",
                      {{K::kRightDown, 3}, {K::kRightUp, 3}, {K::kRightDown, 4}, {K::kRightUp, 4}},
                      "RightDown, RightUp, RightClick, RightUp"},
        // A release whose press went elsewhere, or a release without a count, ends no click.
        CDispatchCase{"ReleaseWithoutPress", {{K::kLeftUp, 1}, {K::kRightUp, 1}}, "LeftUp, RightUp"},
        CDispatchCase{"ReleaseCountZero", {{K::kLeftDown, 1}, {K::kLeftUp, 0}}, "LeftDown, LeftUp"},
        CDispatchCase{"DragAndWheel", {{K::kDrag, 0}, {K::kWheel, 0}}, "Drag, Wheel 0"},
        // Other buttons, pointer tracking and unknown messages call no target.
        CDispatchCase{
            "NotDispatched",
            {{K::kNone, 0}, {K::kOtherDown, 1}, {K::kOtherUp, 1}, {K::kMove, 0}, {K::kEnter, 0}, {K::kLeave, 0}},
            ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The messages here carry only a kind and a count, so the button states an event reports must come
// from the presses and releases the dispatcher has stored in the state.
TEST(Dispatch, ButtonStatesFollowTheDispatcherNotTheMessage) {
  CInputState state;
  CRecordingMouse mouse;
  CRecordingKeyboard keyboard;
  for (EInputKind kind : {K::kRightDown, K::kDrag, K::kLeftDown, K::kDrag, K::kRightUp, K::kLeftUp, K::kDrag}) {
    CInputMessage message;
    message.kind = kind;
    message.clickCount = 1;
    DispatchInput(message, state, mouse, keyboard);
  }
  // The right press still reports its button up; the drags after it report it down.
  EXPECT_EQ(Join(mouse.calls), "RightDown, Drag, LeftDown, Drag, RightUp, RightClick, LeftUp, LeftClick, Drag");
  // One entry per recorded call. The left press already reports itself down (LR), while the right
  // press does not (--). Releases report their button up, and so do the clicks that follow them:
  // RightUp and RightClick both read L- because only the left button is still held.
  EXPECT_EQ(Join(mouse.buttons), "--, -R, LR, LR, L-, L-, --, --, --");
}

// Targets whose widget goes away inside the named handler; the guard tells the dispatcher so.
struct CEndingMouse : OrvelTest::CRecordingMouse, IDispatchGuard {
  std::string endIn;
  bool alive = true;
  // Called after Note, so the handler that ends the widget still appears in the call list. An
  // empty endIn matches neither name and leaves the targets alive.
  void End(const char* name) {
    if (endIn == name) alive = false;
  }
  void OnLeftButtonUp(const IMouseEvent& e) override {
    Note("LeftUp", e);
    End("LeftUp");
  }
  void OnRightButtonUp(const IMouseEvent& e) override {
    Note("RightUp", e);
    End("RightUp");
  }
  bool TargetsAlive() const override { return alive; }
};

// A release can make two calls, the button up and then the click, and the widget may be gone after
// the first. The dispatcher has to ask the guard in between: with endIn "LeftUp" and count 1 the
// list stops at LeftUp, and with count 2 the double click is dropped in the same way.
TEST(Dispatch, AWidgetEndedByItsReleaseGetsNoClick) {
  const struct {
    const char* endIn;
    std::vector<CStep> steps;
    const char* expected;
  } kCases[] = {
      {"LeftUp", {{K::kLeftDown, 1}, {K::kLeftUp, 1}}, "LeftDown, LeftUp"},
      {"LeftUp", {{K::kLeftDown, 2}, {K::kLeftUp, 2}}, "LeftUp"},
      {"RightUp", {{K::kRightDown, 1}, {K::kRightUp, 1}}, "RightDown, RightUp"},
      {"RightUp", {{K::kRightDown, 2}, {K::kRightUp, 2}}, "RightUp"},
      // Alive targets keep the whole order.
      {"", {{K::kLeftDown, 1}, {K::kLeftUp, 1}}, "LeftDown, LeftUp, LeftClick"},
  };
  for (const auto& c : kCases) {
    CInputState state;
    CEndingMouse mouse;
    mouse.endIn = c.endIn;
    CRecordingKeyboard keyboard;
    for (const CStep& step : c.steps) {
      CInputMessage message;
      message.kind = step.kind;
      message.clickCount = step.clickCount;
      // The same object is passed twice, once as the mouse target and once as the guard that
      // answers for it.
      DispatchInput(message, state, mouse, keyboard, &mouse);
    }
    EXPECT_EQ(Join(mouse.calls), c.expected) << c.endIn;
    EXPECT_FALSE(state.left || state.right) << "the state is written before the handlers run";
  }
}

// One modifier message can produce two key events. Alt goes first, its handler ends the keyboard,
// and the guard then stops the Shift event, so KeyUp 6 is recorded and KeyUp 5 is not.
TEST(Dispatch, AKeyboardEndedByAltHearsNoShift) {
  struct CEndingKeyboard : CRecordingKeyboard, IDispatchGuard {
    bool alive = true;
    void OnKeyUp(const IKeyEvent& e) override {
      Note("KeyUp", e);
      alive = false;
    }
    bool TargetsAlive() const override { return alive; }
  } keyboard;
  CInputState state;
  // Shift and Alt start out as already seen held, so a message with no modifiers means that both
  // were released at once.
  state.modifiers = ModifierFlag::kShift | ModifierFlag::kOption;
  CRecordingMouse mouse;
  CInputMessage message;
  message.kind = EInputKind::kModifiersChanged;
  message.modifiers = 0;
  DispatchInput(message, state, mouse, keyboard, &keyboard);
  EXPECT_EQ(Join(keyboard.calls), "KeyUp 6");
  // The new modifiers are stored although the second key event was dropped; otherwise the next
  // message would report the same release again.
  EXPECT_EQ(state.modifiers, 0U);
}

TEST(Dispatch, ModifierChangesBecomeShiftAndAltKeys) {
  CInputState state;
  CRecordingMouse mouse;
  CRecordingKeyboard keyboard;
  CDummyEvent native;
  // Each call passes the full set of modifiers now held, not the one that changed. The dispatcher
  // finds the change by comparing with the set in the state, so the order of the calls below
  // matters.
  auto change = [&](std::uint32_t modifiers) {
    CInputMessage message;
    message.kind = EInputKind::kModifiersChanged;
    message.modifiers = modifiers;
    message.native = &native;
    // A modifier change always goes on to the default handling as well.
    EXPECT_TRUE(DispatchInput(message, state, mouse, keyboard));
  };
  change(ModifierFlag::kShift);
  change(ModifierFlag::kShift | ModifierFlag::kOption);
  change(ModifierFlag::kShift | ModifierFlag::kOption | ModifierFlag::kControl);  // Control: no key
  change(ModifierFlag::kControl);                                                 // both released at once: Alt first
  // Traced by call: Shift appears and gives KeyDown 5, Option appears and gives KeyDown 6, Control
  // gives nothing, and losing Shift and Option together gives KeyUp 6 and then KeyUp 5.
  EXPECT_EQ(Join(keyboard.calls), "KeyDown 5, KeyDown 6, KeyUp 6, KeyUp 5");
  EXPECT_EQ(state.modifiers, ModifierFlag::kControl);
  // The modifier key events carry no message of their own to hand on.
  for (size_t i = 0; i < keyboard.natives.size(); ++i) {
    EXPECT_NE(keyboard.natives[i], nullptr);
    // The cast picks the interface part of the dummy, the same part whose address was recorded.
    // Only addresses are compared, because the recorded events must not be used after their call.
    EXPECT_NE(keyboard.natives[i], static_cast<INativeEvent*>(&native));
    EXPECT_FALSE(keyboard.carriesMessage[i]);
  }
  EXPECT_TRUE(mouse.calls.empty());
}

// The result tells the caller whether the message should go on to the default handling: false when
// the target took the key, true when it refused it.
TEST(Dispatch, KeysGoToTheTargetOnlyWhenItAcceptsThem) {
  CInputState state;
  CRecordingMouse mouse;
  CRecordingKeyboard keyboard;
  CInputMessage message;
  message.key = KeyCodes::kReturn;
  message.kind = EInputKind::kKeyDown;
  EXPECT_FALSE(DispatchInput(message, state, mouse, keyboard));
  message.kind = EInputKind::kKeyUp;
  EXPECT_FALSE(DispatchInput(message, state, mouse, keyboard));
  keyboard.accepts = false;
  EXPECT_TRUE(DispatchInput(message, state, mouse, keyboard));
  message.kind = EInputKind::kModifiersChanged;
  message.modifiers = ModifierFlag::kShift;
  EXPECT_TRUE(DispatchInput(message, state, mouse, keyboard));
  EXPECT_EQ(Join(keyboard.calls), "KeyDown 1, KeyUp 1");
  // The target is asked once for each of the four messages, the refused modifier change included,
  // but only the two accepted ones reach a key handler.
  EXPECT_EQ(keyboard.asked, 4);
  // A refused modifier still counts as seen.
  EXPECT_EQ(state.modifiers, ModifierFlag::kShift);
}

TEST(Dispatch, EventsReportTheMessage) {
  CInputState state;
  CRecordingKeyboard keyboard;
  // The expectations sit inside the handlers, where the event is at hand. Each handler also
  // records its name, so the check of the calls at the end proves that both really ran.
  struct CCheckingMouse : OrvelTest::CRecordingMouse {
    void OnMouseWheel(const IMouseWheelEvent& e) override {
      EXPECT_EQ(e.GetDelta(), -1);
      EXPECT_TRUE(e.IsModifierDown(ModifierIndex::kControl));
      EXPECT_FALSE(e.IsModifierDown(ModifierIndex::kShift));
      // Indexes that name no modifier, above or below the known ones, answer false.
      EXPECT_FALSE(e.IsModifierDown(3));
      EXPECT_FALSE(e.IsModifierDown(-1));
      calls.push_back("Wheel");
    }
    void OnLeftButtonDown(const IMouseEvent& e) override {
      EXPECT_EQ(e.GetPosition(), Orvel::Core::C2DPoint(7, -3));
      EXPECT_TRUE(e.IsModifierDown(ModifierIndex::kControl));
      EXPECT_TRUE(e.IsAnyButtonDown());
      EXPECT_FALSE(e.IsButtonDown(2));
      EXPECT_FALSE(e.IsButtonDown(3));
      calls.push_back("LeftDown");
    }
  } mouse;
  CDummyEvent native;
  CInputMessage message;
  message.native = &native;
  message.position = {7, -3};
  message.modifiers = ModifierFlag::kControl;
  message.wheelDelta = -1;
  message.kind = EInputKind::kWheel;
  DispatchInput(message, state, mouse, keyboard);
  message.kind = EInputKind::kLeftDown;
  message.clickCount = 1;
  DispatchInput(message, state, mouse, keyboard);
  EXPECT_EQ(Join(mouse.calls), "Wheel, LeftDown");
}

}  // namespace

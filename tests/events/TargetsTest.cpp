// Forwarding targets: chains pass every call on unchanged; the end of a chain does nothing.
#include <gtest/gtest.h>

#include "gui/events/CInputEvents.h"
#include "gui/targets/CInputTargets.h"
#include "tests/events/RecordingTargets.h"

namespace {

using namespace Orvel::GUI;

// The order is part of the contract with the chain test, which checks by index: 0 to 10 are the
// operations up to the hover, 11 is the leave, 12 the drag and 13 the wheel. Adding or moving a
// call here means adjusting those numbers.
void CallEveryMouseOperation(IMouseTarget& target, const IMouseEvent& event, const IMouseWheelEvent& wheel) {
  target.OnLeftButtonDown(event);
  target.OnLeftButtonUp(event);
  target.OnLeftClick(event);
  target.OnLeftDoubleClick(event);
  target.OnRightButtonDown(event);
  target.OnRightButtonUp(event);
  target.OnRightClick(event);
  target.OnRightDoubleClick(event);
  target.OnMouseEnter(event);
  target.OnMouseMove(event);
  target.OnMouseHover(event);
  target.OnMouseLeave(event);
  target.OnMouseDrag(event);
  target.OnMouseWheel(wheel);
}

TEST(Targets, AChainPassesEveryCallWithTheSameEvent) {
  OrvelTest::CRecordingMouse lastMouse;
  // The chain is built from its end, because each link takes a pointer to the next. Locals are
  // destroyed in reverse order, so no link outlives the one it points to.
  CMouseTarget middleMouse(&lastMouse);
  CMouseTarget firstMouse(&middleMouse);
  CInputMessage message;
  CMouseEvent event(message, true, false, false);
  CMouseWheelEvent wheel(message);
  CallEveryMouseOperation(firstMouse, event, wheel);
  ASSERT_EQ(lastMouse.calls.size(), 14u);
  // The recorder keeps untyped addresses taken through the interface each handler receives. The
  // cast must name that same interface, since the base parts of one object can lie at different
  // addresses. That is why the leave is compared as an IEvent and the wheel as an
  // IMouseWheelEvent.
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(lastMouse.events[i], static_cast<const IMouseEvent*>(&event));
  EXPECT_EQ(lastMouse.calls[11], "Leave");
  EXPECT_EQ(lastMouse.events[11], static_cast<const IEvent*>(&event));
  EXPECT_EQ(lastMouse.events[12], static_cast<const IMouseEvent*>(&event));
  EXPECT_EQ(lastMouse.events[13], static_cast<const IMouseWheelEvent*>(&wheel));

  OrvelTest::CRecordingKeyboard lastKeyboard;
  CKeyboardTarget middleKeyboard(&lastKeyboard);
  CKeyboardTarget firstKeyboard(&middleKeyboard);
  CKeyEvent key(message);
  CEvent focus(nullptr);
  // AcceptsKey is the one operation with an answer to carry back. Asking twice with a changed
  // reply shows that the links pass on the current answer and do not keep an earlier one.
  EXPECT_TRUE(firstKeyboard.AcceptsKey(key));
  lastKeyboard.accepts = false;
  EXPECT_FALSE(firstKeyboard.AcceptsKey(key));
  firstKeyboard.OnKeyDown(key);
  firstKeyboard.OnKeyUp(key);
  firstKeyboard.OnKeyEvent2(key);
  firstKeyboard.OnFocus(focus);
  firstKeyboard.OnLostFocus(focus);
  ASSERT_EQ(lastKeyboard.calls.size(), 5u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lastKeyboard.events[i], static_cast<const IKeyEvent*>(&key));
  EXPECT_EQ(lastKeyboard.events[3], static_cast<const IEvent*>(&focus));
  EXPECT_EQ(lastKeyboard.events[4], static_cast<const IEvent*>(&focus));
  EXPECT_EQ(lastKeyboard.asked, 2);
}

// Targets made without a next one must take every call quietly.
TEST(Targets, TheEndOfAChainDoesNothingAndRefusesKeys) {
  CMouseTarget mouse;
  CKeyboardTarget keyboard;
  CInputMessage message;
  CMouseEvent event(message, false, false, false);
  CMouseWheelEvent wheel(message);
  CallEveryMouseOperation(mouse, event, wheel);
  CKeyEvent key(message);
  // The end of a chain refuses keys rather than accepting them, so that a key nobody wants can
  // still go on to the default handling.
  EXPECT_FALSE(keyboard.AcceptsKey(key));
  keyboard.OnKeyDown(key);
  keyboard.OnFocus(key);
}

TEST(Targets, EventsWithoutAMessageHandOnToNothing) {
  // Size, position and creation notifications come from the widget itself.
  CSizeEvent size({3, 4});
  CPositionEvent position({-5, 6});
  COpenEvent open({1, 2, 3, 4});
  for (const IEvent* event :
       {static_cast<const IEvent*>(&size), static_cast<const IEvent*>(&position), static_cast<const IEvent*>(&open)}) {
    INativeEvent* native = event->GetNativeEvent();
    // The events made without a native one still return an object, so handlers can call it without
    // a null check; its answers are empty and CallSuperclass has nothing to pass on.
    ASSERT_NE(native, nullptr);
    native->CallSuperclass();
    EXPECT_EQ(native->GetPlatformEvent(), nullptr);
    EXPECT_EQ(native->GetReceiver(), Orvel::Core::WindowId::kNone);
    EXPECT_EQ(native->GetSelector(), 0);
    EXPECT_EQ(native->GetArguments(), nullptr);
  }
  EXPECT_EQ(size.GetSize(), Orvel::Core::C2DSize(3, 4));
  EXPECT_EQ(position.GetPosition(), Orvel::Core::C2DPoint(-5, 6));
  EXPECT_EQ(open.GetRectangle().GetOrigin(), Orvel::Core::C2DPoint(1, 2));
  CDummyEvent dummy;
  CEnableEvent enable(&dummy, false);
  EXPECT_FALSE(enable.IsEnabled());
  EXPECT_EQ(enable.GetNativeEvent(), static_cast<INativeEvent*>(&dummy));
}

}  // namespace

// X key, button and modifier reading, from hand-built events: no server needed.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>

#include "gui/events/InputDispatch.h"
#include "platform/x11/CXInputReader.h"
#include "platform/x11/CXNativeEvent.h"
#include "platform/x11/XKeyTranslation.h"
#include "tests/events/RecordingTargets.h"

namespace {

using namespace Orvel::GUI;
using namespace Orvel::GUI::X11;

// One key with the typed text that comes along and what must be read from it. Key 0 is expected
// for character keys and also for keys such as F1 and Home; 15 is expected for keys the framework
// has no use for. Character -1 means no character.
struct CKeyCase {
  const char* name;
  KeySym keysym;
  unsigned int state;
  const char* text;
  int key;
  int character;
};

class KeyTable : public testing::TestWithParam<CKeyCase> {};

TEST_P(KeyTable, GivesTheFrameworkCodeAndCharacter) {
  const CKeyCase& c = GetParam();
  // A release must give the same code and character as its press; only the kind differs.
  for (bool press : {true, false}) {
    CInputMessage message;
    ReadKeyMessage(press, c.keysym, c.state, c.text, static_cast<int>(std::strlen(c.text)), message);
    EXPECT_EQ(message.kind, press ? EInputKind::kKeyDown : EInputKind::kKeyUp);
    EXPECT_EQ(message.key, c.key);
    EXPECT_EQ(message.character, c.character);
  }
}

// Code and character are found separately. Delete and KeypadDelete share code 13, but only the
// first comes with text, so one gives 127 and the other -1. Text is UTF-8: the bytes C3 A9 give (3
// << 6) | 0x29 = 0xE9. Two code points, as in "ab" or an e with a combining accent, give no
// character, yet the code stays 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    testing::Values(
        CKeyCase{"Return", XK_Return, 0, "\r", 1, 13}, CKeyCase{"KeypadEnter", XK_KP_Enter, 0, "\r", 1, 13},
        CKeyCase{"Space", XK_space, 0, " ", 2, 32}, CKeyCase{"Tab", XK_Tab, 0, "\t", 3, 9},
        CKeyCase{"ShiftTab", XK_ISO_Left_Tab, ShiftMask, "\t", 3, 9}, CKeyCase{"Escape", XK_Escape, 0, "\x1b", 4, 27},
        CKeyCase{"Menu", XK_Menu, 0, "", 6, -1}, CKeyCase{"Up", XK_Up, 0, "", 7, -1},
        CKeyCase{"Down", XK_Down, 0, "", 8, -1}, CKeyCase{"Left", XK_Left, 0, "", 9, -1},
        CKeyCase{"Right", XK_Right, 0, "", 10, -1}, CKeyCase{"KeypadUp", XK_KP_Up, 0, "", 7, -1},
        CKeyCase{"PageUp", XK_Prior, 0, "", 11, -1}, CKeyCase{"PageDown", XK_Next, 0, "", 12, -1},
        CKeyCase{"Delete", XK_Delete, 0, "\x7f", 13, 127}, CKeyCase{"KeypadDelete", XK_KP_Delete, 0, "", 13, -1},
        CKeyCase{"BackSpace", XK_BackSpace, 0, "\b", 14, 8}, CKeyCase{"F1", XK_F1, 0, "", 0, -1},
        CKeyCase{"F35", XK_F35, 0, "", 0, -1}, CKeyCase{"Home", XK_Home, 0, "", 0, -1},
        CKeyCase{"End", XK_End, 0, "", 0, -1}, CKeyCase{"Insert", XK_Insert, 0, "", 0, -1},
        // The unshifted key decides the code, the typed text the character.
        CKeyCase{"ShiftA", XK_a, ShiftMask, "A", 0, 65}, CKeyCase{"Digit", XK_1, 0, "1", 0, '1'},
        CKeyCase{"KeypadDigit", XK_KP_1, 0, "1", 0, '1'}, CKeyCase{"Latin1", XK_eacute, 0, "\xc3\xa9", 0, 0xE9},
        CKeyCase{"Cyrillic", XK_Cyrillic_a, 0, "\xd0\xb0", 0, 0x430},
        CKeyCase{"UnicodeKeysym", 0x10020AC, 0, "\xe2\x82\xac", 0, 0x20AC},
        // Function keys the framework does not know, and keys without a symbol.
        CKeyCase{"Help", XK_Help, 0, "", 15, -1}, CKeyCase{"Select", XK_Select, 0, "", 15, -1},
        CKeyCase{"Clear", XK_Clear, 0, "", 15, -1}, CKeyCase{"NoSymbol", NoSymbol, 0, "", 15, -1},
        CKeyCase{"DeadKey", XK_dead_acute, 0, "", 15, -1}, CKeyCase{"VendorKey", 0x1008FF14, 0, "", 15, -1},
        CKeyCase{"BeyondBasicPlane", 0x101F600, 0, "\xf0\x9f\x98\x80", 15, -1},
        // Composed or several characters typed at once.
        CKeyCase{"TwoCharacters", XK_a, 0, "ab", 0, -1}, CKeyCase{"CombiningMark", XK_e, 0, "e\xcc\x81", 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Releases are read without the input method, from the keysym alone: keypad keys keep their characters there.
TEST(KeyTranslation, KeypadKeysymsGiveTheirCharactersWithoutTheInputMethod) {
  // Keypad keysyms are not code points themselves: XK_KP_Add is 0xFFAB while '+' is 0x2B. They
  // need a mapping of their own, unlike Latin-1 keysyms, which equal their characters.
  const struct {
    KeySym keysym;
    int character;
  } rows[] = {{XK_KP_Add, '+'},     {XK_KP_Subtract, '-'},  {XK_KP_Multiply, '*'}, {XK_KP_Divide, '/'},
              {XK_KP_Decimal, '.'}, {XK_KP_Separator, ','}, {XK_KP_Equal, '='},    {XK_KP_7, '7'}};
  for (const auto& row : rows) EXPECT_EQ(KeysymToCodePoint(row.keysym), row.character) << row.keysym;
}

// Exactly one well-formed UTF-8 sequence of up to three bytes counts. E2 82 AC gives 0x2000 + 0x80
// + 0x2C = 0x20AC. Refused with -1 are empty and null text, a cut-off sequence (C3), a wrong
// second byte (C3 28), overlong forms (C0 80, E0 80 80), a surrogate (ED A0 80), a lone
// continuation byte (80) and a four-byte character. A null text is refused even when its length
// says 3.
TEST(KeyTranslation, OnlyOneBasicPlaneCodePointIsACharacter) {
  struct {
    const char* text;
    int length;
    int expected;
  } cases[] = {{"", 0, -1},
               {nullptr, 3, -1},
               {"A", 1, 65},
               {"\xe2\x82\xac", 3, 0x20AC},
               {"\xc3", 1, -1},
               {"\xc3\x28", 2, -1},
               {"\xc0\x80", 2, -1},
               {"\xe0\x80\x80", 3, -1},
               {"\xed\xa0\x80", 3, -1},
               {"\xef\xbf\xbf", 3, 0xFFFF},
               {"\xf0\x9f\x98\x80", 4, -1},
               {"\x80", 1, -1}};
  for (const auto& c : cases) EXPECT_EQ(CharacterFromUtf8(c.text, c.length), c.expected) << c.length;
}

// X reports the modifier state from just before the event, so the key's own effect has to be
// applied on top. Pressing Shift with state 0 gives Shift; releasing it with Shift and Control set
// leaves Control. Meta counts as Alt, and the Lock and Mod4 bits are dropped.
TEST(KeyTranslation, ModifierKeysBecomeModifierChanges) {
  struct {
    KeySym keysym;
    bool press;
    unsigned int state;
    std::uint32_t modifiers;
  } cases[] = {
      {XK_Shift_L, true, 0, ModifierFlag::kShift},
      {XK_Shift_R, false, ShiftMask | ControlMask, ModifierFlag::kControl},
      {XK_Alt_L, true, ShiftMask, ModifierFlag::kShift | ModifierFlag::kOption},
      {XK_Meta_R, false, Mod1Mask, 0},
      {XK_Control_L, true, 0, ModifierFlag::kControl},
      // Keys without an index change nothing the framework sees.
      {XK_Caps_Lock, true, Mod1Mask, ModifierFlag::kOption},
      {XK_Super_L, true, Mod4Mask | LockMask, 0},
  };
  for (const auto& c : cases) {
    CInputMessage message;
    ReadKeyMessage(c.press, c.keysym, c.state, "", 0, message);
    EXPECT_EQ(message.kind, EInputKind::kModifiersChanged) << c.keysym;
    EXPECT_EQ(message.modifiers, c.modifiers) << c.keysym;
  }
}

// Builds a button event with every other field zero. The root coordinates differ from the window
// ones by 100, so a reader that took the wrong pair would fail the position checks.
XEvent ButtonEvent(int type, unsigned int button, Time time, int x, int y) {
  XEvent event{};
  event.type = type;
  event.xbutton.button = button;
  event.xbutton.time = time;
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.x_root = x + 100;
  event.xbutton.y_root = y + 100;
  return event;
}

// X delivers wheel steps as presses of buttons 4 to 7. Vertical steps give 1 or -1, and the
// sideways buttons 6 and 7 give a wheel message with delta 0. The release that follows each step
// must give nothing, or one step would count twice.
TEST(XInputReader, WheelButtonsAreSteps) {
  CXInputReader reader;
  const struct {
    unsigned int button;
    int delta;
  } cases[] = {{4, 1}, {5, -1}, {6, 0}, {7, 0}};
  for (const auto& c : cases) {
    XEvent event = ButtonEvent(ButtonPress, c.button, 0, 1, 1);
    CInputMessage message = reader.Read(event, nullptr);
    EXPECT_EQ(message.kind, EInputKind::kWheel);
    EXPECT_EQ(message.wheelDelta, c.delta);
    event.type = ButtonRelease;
    EXPECT_EQ(reader.Read(event, nullptr).kind, EInputKind::kNone);
  }
  XEvent middle = ButtonEvent(ButtonPress, Button2, 0, 1, 1);
  EXPECT_EQ(reader.Read(middle, nullptr).kind, EInputKind::kOtherDown);
  // Button 8 lies just past the wheel buttons and is an ordinary extra button again.
  XEvent back = ButtonEvent(ButtonPress, 8, 0, 1, 1);
  EXPECT_EQ(reader.Read(back, nullptr).kind, EInputKind::kOtherDown);
}

// Traced by press: the second comes 0x10 - 0xFFFFFF00 = 0x110, or 272 ms, after the first and has
// moved by 3 and 4 pixels, so it counts 2. The server clock has 32 bits while Time may be wider,
// so the difference must wrap at 32 bits. The fourth comes 0x200, or 512 ms, later and starts
// again at 1; the fifth is quick enough but 5 pixels away. After the Button3 press, Button1 also
// restarts at 1.
TEST(XInputReader, CountsClicksOfOneButtonCloseInTimeAndPlace) {
  CXInputReader reader;
  struct {
    unsigned int button;
    Time time;
    int x, y;
    int count;
  } presses[] = {
      {Button1, 0xFFFFFF00u, 10, 10, 1}, {Button1, 0x00000010u, 13, 6, 2},  // across the wrap of the server clock
      {Button1, 0x00000100u, 14, 9, 3},  {Button1, 0x00000300u, 14, 9, 1},  // too late
      {Button1, 0x00000310u, 19, 9, 1},                                     // too far
      {Button3, 0x00000320u, 19, 9, 1},                                     // another button starts again
      {Button1, 0x00000330u, 19, 9, 1},  {Button1, 0x00000340u, 19, 9, 2},
  };
  for (const auto& p : presses) {
    XEvent event = ButtonEvent(ButtonPress, p.button, p.time, p.x, p.y);
    CInputMessage down = reader.Read(event, nullptr);
    EXPECT_EQ(down.kind, p.button == Button1 ? EInputKind::kLeftDown : EInputKind::kRightDown);
    EXPECT_EQ(down.clickCount, p.count) << p.time;
    EXPECT_EQ(down.position, Orvel::Core::C2DPoint(p.x, p.y));
    event.type = ButtonRelease;
    // Intervals run from press to press: this later release time must not influence the count of
    // the next press.
    event.xbutton.time += 5000;  // a release carries its press's count however late it comes
    CInputMessage up = reader.Read(event, nullptr);
    EXPECT_EQ(up.kind, p.button == Button1 ? EInputKind::kLeftUp : EInputKind::kRightUp);
    EXPECT_EQ(up.clickCount, p.count);
  }
}

// The types include real events that are no input, such as Expose, and numbers outside the X event
// range. Each must read as kNone, and dispatching it must return true so that the event goes on to
// the default handling.
TEST(XInputReader, BadInputCallsNoTarget) {
  CXInputReader reader;
  CInputState state;
  OrvelTest::CRecordingMouse mouse;
  OrvelTest::CRecordingKeyboard keyboard;
  XEvent unknown{};
  for (int type : {0, Expose, ClientMessage, LASTEvent, 200, -1}) {
    unknown.type = type;
    CXNativeEvent native(unknown);
    CInputMessage message = reader.Read(unknown, &native);
    EXPECT_EQ(message.kind, EInputKind::kNone);
    EXPECT_EQ(message.key, KeyCodes::kNone);
    EXPECT_TRUE(DispatchInput(message, state, mouse, keyboard));
  }
  // A key event that names no key (here: built without a connection, so no keysym).
  XEvent key{};
  key.type = KeyPress;
  key.xkey.keycode = 255;
  CXNativeEvent native(key);
  CInputMessage message = reader.Read(key, &native);
  EXPECT_EQ(message.kind, EInputKind::kKeyDown);
  EXPECT_EQ(message.key, KeyCodes::kNone);
  EXPECT_EQ(message.character, -1);
  EXPECT_EQ(native.GetSelector(), KeyPress);
  // The native event hands back the address of the caller's own XEvent, not of a copy, so that
  // event has to outlive the wrapper.
  EXPECT_EQ(static_cast<const void*>(native.GetPlatformEvent()), static_cast<const void*>(&key));
  // There is no result to check; the call only has to return for an event without a connection.
  native.CallSuperclass();
  EXPECT_TRUE(mouse.calls.empty());
  EXPECT_TRUE(keyboard.calls.empty());
}

// The button bits in the motion's state decide between move and drag: Shift alone is a move, and
// each of the three buttons makes it a drag. Those bits must not show up among the modifiers,
// which stay at Shift alone.
TEST(XInputReader, MotionWithAButtonHeldIsADrag) {
  CXInputReader reader;
  XEvent motion{};
  motion.type = MotionNotify;
  motion.xmotion.x = 5;
  motion.xmotion.y = 6;
  motion.xmotion.state = ShiftMask;
  EXPECT_EQ(reader.Read(motion, nullptr).kind, EInputKind::kMove);
  for (unsigned int held : {Button1Mask, Button2Mask, Button3Mask}) {
    motion.xmotion.state = held | ShiftMask;
    CInputMessage message = reader.Read(motion, nullptr);
    EXPECT_EQ(message.kind, EInputKind::kDrag);
    EXPECT_EQ(message.position, Orvel::Core::C2DPoint(5, 6));
    EXPECT_EQ(message.modifiers, ModifierFlag::kShift);
  }
}

}  // namespace

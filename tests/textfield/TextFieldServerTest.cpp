// The text field in a real window: typing writes the value as the switch says, the focus brackets
// the edit, an equal value from elsewhere leaves the caret, Return fires on its release, and copy
// and paste between two fields.
#include <clocale>
#include <utility>
#include <vector>

#include "tests/support/CallCommand.h"
#include "tests/textfield/TextFieldSupport.h"

namespace OrvelTest {
namespace {

using Orvel::GUI::Widgets::CTextEditBoxBase;

class CCountCommand final : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// A key that carries no symbol is bound to the dead acute for this test, so it does not depend on
// the keyboard layout of the server. The dead key alone must leave the field empty; with the e
// that follows it gives one character.
TEST_F(TextFieldServer, ADeadKeyAndALetterTypeTheComposedCharacter) {
  // As a host does: the process runs in a UTF-8 locale, whose compose table the input method reads.
  // The connection's input method opens with the first key, so this comes before any other typing.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
  int low = 0, high = 0, perKey = 0;
  XDisplayKeycodes(display, &low, &high);
  // The result is one flat array with perKey symbols for a keycode, so symbol i of a code lies at
  // (code - low) * perKey + i. Xlib allocates it, hence the XFree.
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKey);
  int spare = 0;
  // Searching down from the highest code stops at the first key whose symbols are all NoSymbol.
  // Zero can stand for "none found" because X keycodes start at 8.
  for (int code = high; code >= low && spare == 0; --code) {
    bool empty = true;
    for (int i = 0; i < perKey; ++i) empty = empty && map[(code - low) * perKey + i] == NoSymbol;
    if (empty) spare = code;
  }
  XFree(map);
  if (spare == 0) GTEST_SKIP() << "no free key";
  KeySym dead = XK_dead_acute;
  XChangeKeyboardMapping(display, spare, 1, &dead, 1);
  XSync(display, False);
  // The server tells its clients of a new mapping by an event. It has to be handled before the key
  // is sent, or the key could still be looked up in the old table.
  Settle();

  Orvel::DataModel::Objects::CCaptureText text;
  CTextEditBoxBase box(text);
  Add(box, 10);
  box.SetFocus(true);
  XTestFakeKeyEvent(display, static_cast<unsigned>(spare), True, 0);
  XTestFakeKeyEvent(display, static_cast<unsigned>(spare), False, 0);
  Key(XK_e);
  const bool composed = PumpUntil([&] { return !box.GetFieldText().empty(); });
  // The mapping belongs to the server and outlives this test, so it is cleared before the
  // assertion, which would return early on failure.
  KeySym none = NoSymbol;
  XChangeKeyboardMapping(display, spare, 1, &none, 1);
  XSync(display, False);
  ASSERT_TRUE(composed);
  // U+00E9 is the two bytes C3 A9 in UTF-8. A plain "e" here would mean the dead key was lost.
  EXPECT_EQ(box.GetFieldText(), "\xC3\xA9");
  box.Destroy();
}

TEST_F(TextFieldServer, TypingWritesEveryChangeOrOnceWhenEditingEnds) {
  // The two logs are the state before and after the focus leaves. With the switch on, three
  // letters give three writes and the end adds none; with it off, the single write of "abc" falls
  // between begin and end.
  const struct {
    bool changeOnType;
    Log whileTyping;
    Log atTheEnd;
  } rows[] = {{true, {"begin", "=a", "=ab", "=abc"}, {"begin", "=a", "=ab", "=abc", "end"}},
              {false, {"begin"}, {"begin", "=abc", "end"}}};
  for (const auto& row : rows) {
    CLoggedText text;
    Orvel::DataModel::Objects::CCaptureText elsewhere;
    CTextEditBoxBase box(text);
    CTextEditBoxBase other(elsewhere);
    box.SetChangeOnType(row.changeOnType);
    Add(box, 10);
    Add(other, 50);
    box.SetFocus(true);
    ASSERT_TRUE(box.HasFocus());
    EXPECT_TRUE(box.IsCaretShown());
    // The caret blinks on the run loop's timers.
    EXPECT_TRUE(PumpUntil([&] { return !box.IsCaretShown(); }));
    // Waiting for the caret to come back as well shows that it blinks, and does not just go out
    // once.
    EXPECT_TRUE(PumpUntil([&] { return box.IsCaretShown(); }));
    for (KeySym key : {XK_a, XK_b, XK_c}) Key(key);
    ASSERT_TRUE(PumpUntil([&] { return box.GetFieldText() == "abc"; })) << box.GetFieldText();
    // Comparing whole logs checks the order and the number of writes too. In the second row the
    // field already shows "abc" while the value has not been written.
    EXPECT_EQ(text.log, row.whileTyping) << row.changeOnType;
    EXPECT_TRUE(box.IsCaretShown());
    other.SetFocus(true);  // the focus leaves: editing ends
    // Nothing is pumped after SetFocus, so the last write and the end of the capture must happen
    // inside that call.
    EXPECT_EQ(text.log, row.atTheEnd) << row.changeOnType;
    EXPECT_STREQ(text.GetValue(), "abc");
    EXPECT_FALSE(text.IsCaptured());
    box.Destroy();
    other.Destroy();
    text.log.clear();
  }
}

// With the switch off, the typed letter is still only in the field when the window closes. Closing
// must write it first and end the capture after, as leaving the field does.
TEST_F(TextFieldServer, ClosingTheWindowEndsTheEdit) {
  CLoggedText text;
  CTextEditBoxBase box(text);
  box.SetChangeOnType(false);
  Add(box, 10);
  box.SetFocus(true);
  Key(XK_z);
  ASSERT_EQ(box.GetFieldText(), "z");
  window.Close();
  EXPECT_EQ(text.log, (Log{"begin", "=z", "end"}));
  EXPECT_FALSE(text.IsCaptured());
}

TEST_F(TextFieldServer, AnEqualValueFromElsewhereKeepsTheCaret) {
  Orvel::DataModel::Objects::CCaptureText text("abcd");
  CTextEditBoxBase box(text);
  Add(box, 10);
  box.SetFocus(true);
  Key(XK_Left);
  // The caret starts at 4, after the last letter. Left puts it and the anchor at 3, then
  // Shift+Left moves the caret alone to 2, so "c" is selected with the caret before the anchor.
  Key(XK_Left, {XK_Shift_L});
  ASSERT_TRUE(PumpUntil([&] { return box.GetEditState().GetCaret() == 2; }));
  EXPECT_EQ(box.GetEditState().GetAnchor(), 3u);
  text.SetValue("abcd");  // notifies, but shows what the field holds
  EXPECT_EQ(box.GetEditState().GetCaret(), 2u);
  EXPECT_EQ(box.GetEditState().GetAnchor(), 3u);
  text.SetValue("xy");
  EXPECT_EQ(box.GetFieldText(), "xy");
  // Position 2 is still inside the new text, being the end of "xy".
  EXPECT_EQ(box.GetEditState().GetCaret(), 2u);
  box.Destroy();
}

TEST_F(TextFieldServer, ReturnFiresOnceWhenReleased) {
  Orvel::DataModel::Objects::CCaptureText text;
  CTextEditBoxBase box(text);
  box.SetChangeOnType(false);
  Add(box, 10);
  CCountCommand returned;
  // Listeners are passed as plain pointers to locals. returned is destroyed before box, and
  // readValue before ok, so both are removed by hand at the end of the test.
  box.GetReturnEvent()->AddListener(&returned);
  // The window's default button reads the value when Return goes down.
  Orvel::GUI::Widgets::CButton ok;
  ok.SetPosition(Orvel::Core::C2DPoint(10, 60));
  ASSERT_TRUE(ok.Create(content));
  // The starting text tells a button that was never clicked from one that read an empty value.
  std::string seen = "(not clicked)";
  CCallCommand readValue([&] { seen = text.GetValue(); });
  ok.GetClickEvent()->AddListener(&readValue);
  window.GetDefaultButtonManager()->SetDefaultButton(&ok);
  box.SetFocus(true);
  Key(XK_q);
  // The switch is off, so the value is still empty after the letter. If the button later sees "q",
  // Return going down must have written it before the click.
  EXPECT_STREQ(text.GetValue(), "");
  // Press sends the two halves of the key apart, where Key would send both before anything could
  // be checked.
  Press(XK_Return, true);
  Settle();
  EXPECT_EQ(returned.count, 0) << "going down alone fires nothing";
  EXPECT_EQ(seen, "q") << "the default button saw what was typed";
  Press(XK_Return, false);
  ASSERT_TRUE(PumpUntil([&] { return returned.count > 0; }));
  // The wait above ends at the first call; pumping on gives a second, unwanted one the time to
  // arrive.
  Settle();
  EXPECT_EQ(returned.count, 1);
  EXPECT_STREQ(text.GetValue(), "q") << "the value holds the text when the event comes";
  box.GetReturnEvent()->RemoveAllListener(&returned);
  ok.GetClickEvent()->RemoveAllListener(&readValue);
  // The manager belongs to the fixture's window and outlives ok, so it must not keep a pointer to
  // the button.
  window.GetDefaultButtonManager()->Clear();
  box.Destroy();
}

// The text is three characters in five bytes: two letters of two bytes with a space between them.
// Copying or moving by bytes instead of characters would show as a broken sequence.
TEST_F(TextFieldServer, CopyInOneFieldAndPasteInAnotherCarryUtf8) {
  Orvel::DataModel::Objects::CCaptureText source("\xC2\xB5 \xC3\xA9");
  Orvel::DataModel::Objects::CCaptureText target("<>");
  CTextEditBoxBase from(source);
  CTextEditBoxBase to(target);
  Add(from, 10);
  Add(to, 50);
  from.SetFocus(true);
  Key(XK_a, {XK_Control_L});
  EXPECT_EQ(from.GetEditState().GetSelectedText(), "\xC2\xB5 \xC3\xA9");
  Key(XK_c, {XK_Control_L});
  Key(XK_c, {XK_Control_L, XK_Shift_L});  // with another modifier: not a shortcut, nothing typed
  EXPECT_EQ(from.GetFieldText(), "\xC2\xB5 \xC3\xA9");
  to.SetFocus(true);
  Key(XK_Left);  // between < and >
  Key(XK_v, {XK_Control_L});
  // The paste is awaited, with any change to the field as the signal; the exact text is checked
  // afterwards, so a wrong paste fails with its content shown.
  ASSERT_TRUE(PumpUntil([&] { return to.GetFieldText() != "<>"; }));
  EXPECT_STREQ(target.GetValue(), "<\xC2\xB5 \xC3\xA9>");
  // Cut takes the selection along.
  Key(XK_a, {XK_Control_L});
  Key(XK_x, {XK_Control_L});
  EXPECT_EQ(to.GetFieldText(), "");
  from.SetFocus(true);
  Key(XK_v, {XK_Control_L});
  // The field holds just the cut text, so the paste replaced its former content and the cut
  // replaced what had been copied earlier.
  EXPECT_EQ(from.GetFieldText(), "<\xC2\xB5 \xC3\xA9>");
  from.Destroy();
  to.Destroy();
}

TEST_F(TextFieldServer, TheKeysOfADesktopTextFieldMoveSelectAndCarryText) {
  // Each row starts from a field showing its text with the caret at its end; a letter typed last shows where the
  // caret went and what was selected (typing replaces a selection).
  using Keys = std::vector<std::pair<KeySym, std::vector<KeySym>>>;
  const KeySym shift = XK_Shift_L, control = XK_Control_L;
  // The keys are pairs of a symbol and the modifiers held around it. For Shift+Home in "one two",
  // Left moves the caret from 7 to 6, Shift+Home selects "one tw" and q replaces it, leaving "qo".
  // XK_A shares its key with XK_a, so Shift has to be held to get the capital.
  const struct {
    const char* what;
    const char* text;
    Keys keys;
    const char* typed;
  } rows[] = {
      {"Home", "xyz", {{XK_Home, {}}, {XK_A, {shift}}}, "Axyz"},
      {"End after Home", "xyz", {{XK_Home, {}}, {XK_End, {}}, {XK_A, {shift}}}, "xyzA"},
      {"the keypad's Home", "xyz", {{XK_KP_Home, {}}, {XK_q, {}}}, "qxyz"},
      {"Shift+Home selects to the start", "one two", {{XK_Left, {}}, {XK_Home, {shift}}, {XK_q, {}}}, "qo"},
      {"Shift+End selects to the end", "one two", {{XK_Home, {}}, {XK_Right, {}}, {XK_End, {shift}}, {XK_q, {}}}, "oq"},
      {"Ctrl+A selects all", "one two", {{XK_Home, {}}, {XK_a, {control}}, {XK_q, {}}}, "q"},
      {"Shift+arrows select", "abcd", {{XK_Left, {shift}}, {XK_Left, {shift}}, {XK_q, {}}}, "abq"},
      {"Shift+Right after Home", "abcd", {{XK_Home, {}}, {XK_Right, {shift}}, {XK_q, {}}}, "qbcd"},
      {"Ctrl+Left to the word's start", "one two", {{XK_Left, {control}}, {XK_q, {}}}, "one qtwo"},
      {"Ctrl+Left twice over spaces",
       "one  two",
       {{XK_Left, {control}}, {XK_Left, {control}}, {XK_q, {}}},
       "qone  two"},
      {"Ctrl+Right to the word's end", "one two", {{XK_Home, {}}, {XK_Right, {control}}, {XK_q, {}}}, "oneq two"},
      {"Ctrl+Shift+Left selects a word", "one two", {{XK_Left, {control, shift}}, {XK_q, {}}}, "one q"},
      {"Ctrl+Backspace deletes a word", "one two", {{XK_BackSpace, {control}}, {XK_q, {}}}, "one q"},
      {"Ctrl+Delete deletes a word", "one two", {{XK_Home, {}}, {XK_Delete, {control}}, {XK_q, {}}}, "q two"},
      {"Ctrl+C and Ctrl+V", "ab", {{XK_Home, {shift}}, {XK_c, {control}}, {XK_End, {}}, {XK_v, {control}}}, "abab"},
      {"Shift+Delete cuts, Shift+Insert pastes",
       "abc",
       {{XK_Left, {shift}}, {XK_Delete, {shift}}, {XK_Home, {}}, {XK_Insert, {shift}}},
       "cab"},
      {"Ctrl+Insert copies",
       "abc",
       {{XK_Home, {}}, {XK_Right, {shift}}, {XK_Insert, {control}}, {XK_End, {}}, {XK_Insert, {shift}}},
       "abca"},
      {"a word beyond ASCII",
       "d\xC3\xA9j\xC3\xA0 vu",
       {{XK_Home, {}}, {XK_Right, {control}}, {XK_q, {}}},
       "d\xC3\xA9j\xC3\xA0q vu"},
  };
  // A new value and field for each row keep the caret and selection of one row out of the next.
  for (const auto& row : rows) {
    Orvel::DataModel::Objects::CCaptureText text(row.text);
    CTextEditBoxBase box(text);
    Add(box, 10);
    box.SetFocus(true);
    ASSERT_TRUE(box.HasFocus());
    for (const auto& [key, modifiers] : row.keys) Key(key, modifiers);
    EXPECT_TRUE(PumpUntil([&] { return box.GetFieldText() == row.typed; })) << row.what << ": " << box.GetFieldText();
    // SetChangeOnType is not called here, so this also pins the default: the value follows the
    // typing while the field still has the focus.
    EXPECT_STREQ(text.GetValue(), row.typed) << row.what;
    box.Destroy();
  }
}

TEST_F(TextFieldServer, DraggingSelectsAndAClickPutsTheCaretBetweenCharacters) {
  Orvel::DataModel::Objects::CCaptureText text("abcdefgh");
  int listeners = 0;
  {
    // The inner scope ends the field by its destructor, without a call to Destroy, so that the
    // listener count below tests the destructor's own cleanup.
    CTextEditBoxBase box(text);
    Add(box, 10);
    // The event is reached through its interface, and the count is on the provider class. A
    // reference cast throws if the type does not fit, so it cannot give a null.
    listeners = dynamic_cast<Orvel::Core::CEventProvider&>(text.GetValueChangedEvent()).GetListenerCount();
    const Orvel::Core::C2DPoint origin = window.GetPosition();
    // Pointer positions are on the screen: the window's origin plus the field's offset of 10 in
    // the content. Adding 11 more hits the middle of its 23 pixels of height.
    const int left = origin.x + 10;
    const int middle = origin.y + 10 + 11;
    XTestFakeMotionEvent(display, -1, left + 1, middle, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    // The drag goes in two moves while the button is held, from just inside the left edge to 10
    // pixels short of the right one, past the last letter.
    XTestFakeMotionEvent(display, -1, left + 120, middle, 0);
    XTestFakeMotionEvent(display, -1, left + 190, middle, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    ASSERT_TRUE(PumpUntil([&] { return box.GetEditState().HasSelection(); }));
    Settle();
    EXPECT_TRUE(box.HasFocus()) << "the press gave it the focus";
    EXPECT_EQ(box.GetEditState().GetSelectedText(), "abcdefgh");
    // A later click (past the double-click interval) inside the text: a caret, no selection.
    poll(nullptr, 0, 500);
    XTestFakeMotionEvent(display, -1, left + 30, middle, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    ASSERT_TRUE(PumpUntil([&] { return !box.GetEditState().HasSelection(); }));
    const std::size_t caret = box.GetEditState().GetCaret();
    // Which gap the click hits depends on the font's widths, so the test asks just for a caret
    // strictly inside the eight letters.
    EXPECT_GT(caret, 0u);
    EXPECT_LT(caret, 8u);
    Key(XK_Right, {XK_Shift_L});
    // Shift+Right selects the letter after the caret, whose index equals the caret's position:
    // with the caret at 3 it is 'a' + 3, "d".
    EXPECT_EQ(box.GetEditState().GetSelectedText(), std::string(1, static_cast<char>('a' + caret)));
  }
  // The count was taken while the field lived, so one less means that it had added exactly one
  // listener and took it away.
  EXPECT_EQ(dynamic_cast<Orvel::Core::CEventProvider&>(text.GetValueChangedEvent()).GetListenerCount(), listeners - 1)
      << "a destroyed field leaves no listener on the value";
}

}  // namespace
}  // namespace OrvelTest

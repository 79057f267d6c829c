// Editing rules of the text field without a server: moves and deletions over whole UTF-8 characters,
// single-line inserts, and the cleaning of clipboard text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/text/CTextEditState.h"
#include "platform/x11/CXClipboard.h"

namespace {

using Orvel::GUI::CTextEditState;
using Orvel::GUI::X11::CleanUtf8;

// a, µ (2 bytes), € (3), an emoji (4), b.
const std::string kMixed =
    "a\xC2\xB5\xE2\x82\xAC\xF0\x9F\x98\x80"
    "b";

TEST(TextEditState, MovesStepOverWholeCharactersBothWays) {
  CTextEditState state;
  state.SetText(kMixed);
  state.MoveTo(0, false);
  std::vector<std::size_t> forward;
  for (int i = 0; i < 6; ++i) {
    state.MoveBy(1, false);
    forward.push_back(state.GetCaret());
  }
  EXPECT_EQ(forward, (std::vector<std::size_t>{1, 3, 6, 10, 11, 11}));
  std::vector<std::size_t> back;
  for (int i = 0; i < 6; ++i) {
    state.MoveBy(-1, false);
    back.push_back(state.GetCaret());
  }
  EXPECT_EQ(back, (std::vector<std::size_t>{10, 6, 3, 1, 0, 0}));
  // A position inside a character goes back to its start.
  for (std::size_t inside : {2u, 4u, 5u, 7u, 9u}) {
    state.MoveTo(inside, false);
    EXPECT_TRUE(state.GetCaret() == 1 || state.GetCaret() == 3 || state.GetCaret() == 6) << inside;
  }
}

TEST(TextEditState, ShiftSelectionsAndDeletionsKeepTheTextValid) {
  CTextEditState state;
  state.SetText(kMixed);
  state.MoveBy(-1, true);  // Shift-Left from the end selects "b"
  state.MoveBy(-1, true);  // and the emoji
  EXPECT_EQ(state.GetSelectedText(),
            "\xF0\x9F\x98\x80"
            "b");
  EXPECT_TRUE(state.Delete(true));
  EXPECT_EQ(state.GetText(), "a\xC2\xB5\xE2\x82\xAC");
  EXPECT_TRUE(state.Delete(true));  // one backspace takes the whole euro sign
  EXPECT_EQ(state.GetText(), "a\xC2\xB5");
  state.MoveTo(0, false);
  EXPECT_TRUE(state.Delete(false));
  EXPECT_EQ(state.GetText(), "\xC2\xB5");
  EXPECT_FALSE(state.Delete(false) && state.Delete(false) && state.Delete(false));
  EXPECT_TRUE(state.GetText().empty());
  // Moving without Shift collapses a selection to its side.
  state.SetText("abcd");
  state.MoveTo(1, false);
  state.MoveTo(3, true);
  state.MoveBy(-1, false);
  EXPECT_EQ(state.GetCaret(), 1u);
  EXPECT_FALSE(state.HasSelection());
}

TEST(TextEditState, InsertsStayOnOneLine) {
  CTextEditState state;
  state.SetText("ab");
  state.SelectAll();
  EXPECT_TRUE(state.Insert("x\ny\r\tz\x01\x7F!"));
  EXPECT_EQ(state.GetText(), "x y  z!");
  EXPECT_EQ(state.GetCaret(), state.GetText().size());
  EXPECT_FALSE(state.Insert("\x02"));
}

TEST(ClipboardText, InvalidBytesAreDroppedAndTheCapEndsOnAWholeCharacter) {
  const struct {
    std::string in;
    std::size_t cap;
    std::string out;
  } rows[] = {
      {"\xC2\xB5 \xC3\xA9", 100, "\xC2\xB5 \xC3\xA9"},
      {"a\xFF"
       "b\xC0\xAF"
       "c",
       100, "abc"},                                         // stray byte, overlong slash
      {"x\xED\xA0\x80y", 100, "xy"},                        // a surrogate
      {"x\xF4\x90\x80\x80y", 100, "xy"},                    // beyond U+10FFFF
      {"ab\xE2\x82", 100, "ab"},                            // cut short
      {std::string("a\0b", 3), 100, "ab"},                  // NUL
      {"a\xE2\x82\xAC", 3, "a"},                            // the euro sign does not fit
      {"\xC2\xB5\xC2\xB5\xC2\xB5", 5, "\xC2\xB5\xC2\xB5"},  // two of three
  };
  for (const auto& row : rows) EXPECT_EQ(CleanUtf8(row.in.data(), row.in.size(), row.cap), row.out) << row.in;
  EXPECT_EQ(CleanUtf8(nullptr, 5, 10), "");
}

}  // namespace

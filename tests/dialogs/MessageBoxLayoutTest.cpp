/*
 * Checks how text is wrapped into lines and how a message box is sized and its buttons are placed,
 * without showing one. A CMessageBoxInfo becomes a model through FromInfo, and LayOutMessageBox
 * turns that into sizes, lines and rectangles for a given screen. All widths come from an
 * ITextMeasure, so a measure with fixed widths makes exact line breaks testable, while the test
 * with huge bodies uses the real control font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/ControlLook.h"
#include "gui/dialogs/MessageBoxLayout.h"

namespace {

using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::GUI::CMessageBoxInfo;
using Orvel::GUI::CMessageBoxLayout;
using Orvel::GUI::CMessageBoxModel;

// 7 pixels per code point, 16 per line: wrapping can be checked exactly.
class CFixedMeasure : public Orvel::GUI::ITextMeasure {
 public:
  // Counts the bytes that do not continue a UTF-8 character, which have the form 10xxxxxx. The two
  // bytes C3 A9 thus count as one code point and measure 7 pixels, not 14.
  int GetWidth(std::string_view text) const override {
    int points = 0;
    for (char c : text) points += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    ++calls;
    return points * 7;
  }
  int GetLineHeight() const override { return 16; }
  // Mutable because GetWidth is const. The button test reads it to limit how often text is
  // measured.
  mutable int calls = 0;
};

TEST(WrapText, BreaksAtSpacesInsideWordsAndAtLineBreaks) {
  struct Case {
    std::string text;
    int width;
    int maxLines;
    std::vector<std::string> lines;
    bool clipped;
  };
  // Divide a width by 7 to get the code points that fit: 35 holds "hello", and 77 holds exactly
  // the 11 of "hello world". Spaces at a break vanish, "\r\n" is one break, a tab becomes a space,
  // and an empty text still gives one empty line. In the clipped case only two points fit a line,
  // so "bb" gives up a letter to make room for the ellipsis.
  const std::vector<Case> cases = {
      {"hello world", 35, 10, {"hello", "world"}, false},
      {"hello world", 77, 10, {"hello world"}, false},
      {"hello   big world", 35, 10, {"hello", "big", "world"}, false},
      {"abcdefghij", 28, 10, {"abcd", "efgh", "ij"}, false},
      {"a\nb\r\n\nc", 70, 10, {"a", "b", "", "c"}, false},
      {"tab\there", 70, 10, {"tab here"}, false},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 14, 10, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}, false},
      {"aa bb cc", 14, 2, {"aa", "b\xE2\x80\xA6"}, true},
      {"", 70, 3, {""}, false},
  };
  CFixedMeasure measure;
  for (const Case& c : cases) {
    bool clipped = false;
    EXPECT_EQ(Orvel::GUI::WrapText(c.text, c.width, c.maxLines, measure, clipped), c.lines) << c.text;
    EXPECT_EQ(clipped, c.clipped) << c.text;
  }
}

// Touching the outer edge is allowed, so a rectangle that fills its box exactly still passes.
void ExpectInside(const C2DRectangle& inner, const C2DSize& outer, const char* what) {
  EXPECT_GE(inner.x, 0) << what;
  EXPECT_GE(inner.y, 0) << what;
  EXPECT_LE(inner.x + inner.width, outer.width) << what;
  EXPECT_LE(inner.y + inner.height, outer.height) << what;
}

// Bodies of 100 KB: words, one endless word, many short lines. Measured with pango in the control font.
TEST(MessageBoxLayout, HugeBodyFitsOnScreen) {
  std::string words;
  while (words.size() < 100000) words += "lorem ipsum dolor sit amet ";
  // Each body strains another part: the words wrap at spaces, the single word can only be broken
  // between letters, and the last body overflows by its 20,000 short lines.
  const std::vector<std::string> bodies = {words, std::string(100000, 'W'), [] {
                                             std::string lines;
                                             while (lines.size() < 100000) lines += "line\n";
                                             return lines;
                                           }()};
  Orvel::GUI::CFontTextMeasure measure(Orvel::GUI::ControlLook::GetControlFont());
  const C2DSize screen(1280, 1024);
  for (const std::string& body : bodies) {
    CMessageBoxInfo info;
    info.caption = "A problem";
    info.text = body.c_str();
    info.buttonsCount = 2;
    info.buttons[0] = "OK";
    info.buttons[1] = "Cancel";
    const CMessageBoxModel model = CMessageBoxModel::FromInfo(info);
    const CMessageBoxLayout layout = Orvel::GUI::LayOutMessageBox(model, measure, measure, screen);
    EXPECT_LE(layout.size.width, screen.width);
    EXPECT_LE(layout.size.height, screen.height);
    EXPECT_TRUE(layout.bodyClipped);
    // back() on an empty vector is undefined, so the test stops here if there are no lines.
    ASSERT_FALSE(layout.bodyLines.empty());
    // The ellipsis takes three bytes in UTF-8, hence the last three of the final line.
    EXPECT_EQ(layout.bodyLines.back().substr(layout.bodyLines.back().size() - 3), "\xE2\x80\xA6");
    // The body is exactly as high as its lines, so no line is cut through at the bottom.
    EXPECT_EQ(static_cast<int>(layout.bodyLines.size()) * layout.lineHeight, layout.bodyRect.height);
    for (const std::string& line : layout.bodyLines) EXPECT_LE(measure.GetWidth(line), layout.bodyRect.width);
    ExpectInside(layout.bodyRect, layout.size, "body");
    for (const C2DRectangle& button : layout.buttonRects) ExpectInside(button, layout.size, "button");
  }
}

TEST(MessageBoxLayout, ButtonsFromTheRightInOrderAndShrunkToFit) {
  CFixedMeasure measure;
  // At 7 pixels a letter such a title is 35,000 wide on a screen of 640, so the buttons have to
  // shrink. Measuring the four titles letter by letter would take 20,000 calls, far over the limit
  // checked at the end.
  const std::string longTitle(5000, 'x');
  CMessageBoxInfo info;
  info.text = "Short.";
  info.buttonsCount = 6;
  // Bound by reference, since the loop writes the pointers into the info.
  for (const char*& title : info.buttons) title = longTitle.c_str();
  const CMessageBoxModel model = CMessageBoxModel::FromInfo(info);
  const C2DSize screen(640, 480);
  const CMessageBoxLayout layout = Orvel::GUI::LayOutMessageBox(model, measure, measure, screen);
  // Six buttons are asked for, but the model keeps four.
  ASSERT_EQ(layout.buttonRects.size(), 4u);
  EXPECT_LE(layout.size.width, screen.width);
  for (std::size_t i = 0; i < 4; ++i) {
    ExpectInside(layout.buttonRects[i], layout.size, "button");
    if (i > 0) {
      // Button 0 is the rightmost, and each next one ends strictly left of the one before, so
      // neighbours neither overlap nor touch.
      EXPECT_LT(layout.buttonRects[i].x + layout.buttonRects[i].width, layout.buttonRects[i - 1].x);
    }
  }
  EXPECT_EQ(layout.buttonRects[0].x + layout.buttonRects[0].width, layout.size.width - 20);
  // Measuring stays bounded however long the titles are.
  EXPECT_LT(measure.calls, 200);
}

TEST(MessageBoxLayout, ShortMessageIsSmallAndUnclipped) {
  CFixedMeasure measure;
  CMessageBoxInfo info;
  info.caption = "Saved";
  info.text = "The preset was saved.";
  const CMessageBoxModel model = CMessageBoxModel::FromInfo(info);
  const CMessageBoxLayout layout = Orvel::GUI::LayOutMessageBox(model, measure, measure, C2DSize(1280, 1024));
  EXPECT_FALSE(layout.bodyClipped);
  EXPECT_EQ(layout.headingLines, std::vector<std::string>{"Saved"});
  EXPECT_EQ(layout.bodyLines, std::vector<std::string>{"The preset was saved."});
  // The info names no buttons, so the only one is the box's own.
  ASSERT_EQ(layout.buttonRects.size(), 1u);
  // The body has 21 characters, 147 pixels in this measure, so the box has no reason to grow near
  // the screen's width.
  EXPECT_LT(layout.size.width, 400);
  EXPECT_LT(layout.size.height, 200);
}

TEST(MessageBoxLayout, EmptyTextsTakeNoLines) {
  CFixedMeasure measure;
  const CMessageBoxModel model = CMessageBoxModel::FromInfo(CMessageBoxInfo());
  const CMessageBoxLayout layout = Orvel::GUI::LayOutMessageBox(model, measure, measure, C2DSize(1280, 1024));
  EXPECT_TRUE(layout.headingLines.empty());
  EXPECT_TRUE(layout.bodyLines.empty());
  EXPECT_EQ(layout.bodyRect.height, 0);
  // This makes 116, with no share for text: an empty heading and an empty body add neither lines
  // nor height.
  EXPECT_EQ(layout.size.height, 20 + 32 + 20 + 24 + 20);
}

}  // namespace

/*
 * Computes every rectangle and line of text of a message box from its model, two font measures and
 * the screen size. The texts are wrapped first, because their line counts and widths decide the
 * box's size; the button row is sized next, and the positions follow from both. Wrapping cleans
 * the text, splits it into paragraphs and takes one fitted line at a time, cutting only between
 * code points. Widths come through the measure interface, so the arithmetic here depends on no
 * particular font.
 */
#include "gui/dialogs/MessageBoxLayout.h"

#include <algorithm>

#include "graphics/fonts/IFont.h"
#include "graphics/surface/CTextFormat.h"
#include "graphics/surface/DrawSurfaces.h"

namespace Orvel::GUI {

using Core::C2DRectangle;
using Core::C2DSize;

namespace {

constexpr int kMargin = 20;
constexpr int kIconSize = 32;
constexpr int kIconGap = 16;
constexpr int kTextGap = 8;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 8;
constexpr int kButtonMinWidth = 80;
constexpr int kButtonMaxWidth = 200;
constexpr int kButtonPadding = 24;
constexpr int kMaxTextWidth = 420;
constexpr int kMinTextWidth = 100;
constexpr int kMaxHeadingLines = 4;
// No line is ever wider than this many bytes: bounds the cost of measuring a huge word.
constexpr std::size_t kMaxLineBytes = 1024;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Line breaks as '\n' only; other control characters as spaces.
std::string CleanText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // The '\r' of a "\r\n" pair is dropped and its '\n' makes the break on the next turn, so the
      // pair gives one line break; a lone '\r' gives one too.
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      out += '\n';
    } else if (c == '\n') {
      out += '\n';
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// The end offsets of the first code points of text, up to limit bytes.
std::vector<std::size_t> CodePointEnds(std::string_view text, std::size_t limit) {
  std::vector<std::size_t> ends;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = i + 1;
    while (next < text.size() && IsContinuation(text[next])) ++next;
    // The first code point is kept even beyond the limit, so any non-empty text yields at least
    // one end.
    if (next > limit && !ends.empty()) break;
    ends.push_back(next);
    i = next;
  }
  return ends;
}

// The bytes of the line that starts text, and the bytes it uses up (spaces at a break included).
std::string_view FitLine(std::string_view text, int width, const ITextMeasure& measure, std::size_t& consumed) {
  // The text must not be empty: ends.back() and ends.front() need an entry. WrapText handles empty
  // paragraphs itself.
  const std::vector<std::size_t> ends = CodePointEnds(text, kMaxLineBytes);
  const std::size_t all = ends.back();
  std::size_t fit = ends.front();
  if (measure.GetWidth(text.substr(0, all)) <= width) {
    fit = all;
  } else {
    // The longest prefix that fits; at least one code point, so every line makes progress.
    std::size_t low = 0;
    // Binary search over code point ends: high is known to be too wide, and low fits or is the
    // first code point. With ends 1 to 5 and room for three, low and high go from 0 and 4 to 2 and
    // 4, then 2 and 3, giving ends[2] = 3.
    std::size_t high = ends.size() - 1;
    while (low + 1 < high) {
      const std::size_t middle = (low + high) / 2;
      if (measure.GetWidth(text.substr(0, ends[middle])) <= width)
        low = middle;
      else
        high = middle;
    }
    fit = ends[low];
  }
  // A cut inside a word moves back to the last space. If 8 bytes of "hello world" fit, the line is
  // "hello" and 6 bytes are consumed, so the next line starts at "world". A space at offset 0 is
  // passed over, since breaking there would give an empty line; a word with no space before it is
  // cut where it stops fitting.
  std::size_t end = fit;
  if (fit < text.size() && text[fit] != ' ') {
    const std::size_t space = text.substr(0, fit).rfind(' ');
    if (space != std::string_view::npos && space > 0) end = space;
  }
  consumed = end;
  while (consumed < text.size() && text[consumed] == ' ') ++consumed;
  std::string_view line = text.substr(0, end);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

// Cuts code points off the line until it fits with the ellipsis after it.
std::string WithEllipsis(std::string line, int width, const ITextMeasure& measure) {
  while (!line.empty() && measure.GetWidth(line + std::string(kEllipsis)) > width) {
    // Steps back over continuation bytes to the lead byte, so a whole code point goes at once and
    // the line stays valid UTF-8. If nothing fits, the ellipsis is returned alone, even when it is
    // wider than width.
    std::size_t cut = line.size() - 1;
    while (cut > 0 && IsContinuation(line[cut])) --cut;
    line.erase(cut);
  }
  return line + std::string(kEllipsis);
}

int WidestLine(const std::vector<std::string>& lines, const ITextMeasure& measure) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, measure.GetWidth(line));
  return widest;
}

}  // namespace

CFontTextMeasure::CFontTextMeasure(const Graphics::IFont& font) : mFont(font) {
  // The line height is measured once from a sample with an ascender and a descender; 16 stands in
  // when the measurement gives no height.
  const int height = Graphics::MeasureText("Ag", Graphics::CTextFormat(), &mFont).height;
  mLineHeight = height > 0 ? height : 16;
}

int CFontTextMeasure::GetWidth(std::string_view text) const {
  return Graphics::MeasureText(std::string(text).c_str(), Graphics::CTextFormat(), &mFont).width;
}

std::vector<std::string> WrapText(std::string_view text, int width, int maxLines, const ITextMeasure& measure,
                                  bool& clipped) {
  std::vector<std::string> lines;
  clipped = false;
  if (maxLines <= 0) {
    clipped = !text.empty();
    return lines;
  }
  // rest and paragraph are views into this string, so it must stay unchanged until the loop ends.
  const std::string clean = CleanText(text);
  std::string_view rest(clean);
  while (!clipped) {
    const std::size_t newline = rest.find('\n');
    std::string_view paragraph = rest.substr(0, newline);
    // The body runs at least once, so an empty paragraph still makes a line: "a\n\nb" gives "a",
    // "" and "b".
    do {
      // Tested before a line is added, so a text that needs exactly maxLines lines is not marked
      // as clipped.
      if (static_cast<int>(lines.size()) == maxLines) {
        clipped = true;
        break;
      }
      std::size_t consumed = paragraph.size();
      lines.emplace_back(paragraph.empty() ? std::string_view() : FitLine(paragraph, width, measure, consumed));
      paragraph.remove_prefix(consumed);
    } while (!paragraph.empty());
    if (newline == std::string_view::npos) break;
    rest.remove_prefix(newline + 1);
  }
  // lines cannot be empty here: clipping needs maxLines lines already stored, and maxLines is
  // above zero.
  if (clipped) lines.back() = WithEllipsis(lines.back(), width, measure);
  return lines;
}

CMessageBoxLayout LayOutMessageBox(const CMessageBoxModel& model, const ITextMeasure& heading, const ITextMeasure& body,
                                   const C2DSize& screen) {
  CMessageBoxLayout layout;
  // Tiny or zero screen sizes count as 320 by 240, which leaves at least 288 by 216 for the box.
  const int screenWidth = std::max(screen.width, 320);
  const int screenHeight = std::max(screen.height, 240);
  const int maxWidth = screenWidth * 9 / 10;
  const int maxHeight = screenHeight * 9 / 10;
  const int textX = kMargin + kIconSize + kIconGap;
  const int textWidth = std::clamp(maxWidth - textX - kMargin, kMinTextWidth, kMaxTextWidth);

  bool headingClipped = false;
  // An empty text takes no line at all.
  if (!model.heading.empty())
    layout.headingLines = WrapText(model.heading, textWidth, kMaxHeadingLines, heading, headingClipped);
  const int headingHeight = static_cast<int>(layout.headingLines.size()) * heading.GetLineHeight();
  // At least 1, because the body's line count is found by dividing by it.
  layout.lineHeight = std::max(body.GetLineHeight(), 1);
  const int fixedHeight = kMargin + headingHeight + kTextGap + kMargin + kButtonHeight + kMargin;
  // The body gets the height left by the other parts, but at least one line. With maxHeight 216, a
  // 16-pixel heading and 16-pixel body lines, fixedHeight is 108 and 6 lines fit.
  const int bodyLines = std::max((maxHeight - fixedHeight) / layout.lineHeight, 1);
  if (!model.body.empty()) layout.bodyLines = WrapText(model.body, textWidth, bodyLines, body, layout.bodyClipped);
  const int bodyHeight = static_cast<int>(layout.bodyLines.size()) * layout.lineHeight;

  // Buttons: wide enough for their titles within bounds, shrunk together when the row would not fit.
  std::vector<int> buttonWidths;
  for (const std::string& title : model.buttons) {
    // Only the start of a very long title is measured, with the cut moved back to a code point
    // boundary.
    std::size_t cut = std::min(title.size(), kMaxLineBytes);
    while (cut > 0 && cut < title.size() && IsContinuation(title[cut])) --cut;
    const int wanted =
        std::min(body.GetWidth(std::string_view(title).substr(0, cut)) + kButtonPadding, kButtonMaxWidth);
    buttonWidths.push_back(std::max(wanted, kButtonMinWidth));
  }
  const int count = static_cast<int>(buttonWidths.size());
  int rowWidth = 0;
  for (int w : buttonWidths) rowWidth += w;
  rowWidth += kButtonGap * std::max(count - 1, 0);
  if (count > 0 && rowWidth > maxWidth - 2 * kMargin) {
    // The shared limit may go below kButtonMinWidth. With maxWidth 288 and four 80-pixel buttons,
    // the row needs 344 but has 248, so each gets (248 - 24) / 4 = 56. Buttons already narrower
    // keep their width, which is why the row is summed again.
    const int each = std::max((maxWidth - 2 * kMargin - kButtonGap * (count - 1)) / count, 1);
    for (int& w : buttonWidths) w = std::min(w, each);
    rowWidth = 0;
    for (int w : buttonWidths) rowWidth += w;
    rowWidth += kButtonGap * (count - 1);
  }

  const int columnWidth = std::max(WidestLine(layout.headingLines, heading), WidestLine(layout.bodyLines, body));
  // The wider of the text column and the button row sets the width, capped at the screen's share.
  const int width = std::min(std::max(textX + columnWidth + kMargin, 2 * kMargin + rowWidth), maxWidth);
  const int textHeight = headingHeight + (bodyHeight > 0 ? kTextGap + bodyHeight : 0);
  // The icon's height is the minimum, so a short text never pulls the buttons up over it.
  const int contentHeight = std::max(kIconSize, textHeight);
  const int buttonY = kMargin + contentHeight + kMargin;
  layout.size = C2DSize(width, buttonY + kButtonHeight + kMargin);
  layout.icon = C2DRectangle(kMargin, kMargin, kIconSize, kIconSize);
  layout.headingRect = C2DRectangle(textX, kMargin, width - textX - kMargin, headingHeight);
  layout.bodyRect = C2DRectangle(textX, kMargin + headingHeight + (bodyHeight > 0 ? kTextGap : 0),
                                 width - textX - kMargin, bodyHeight);
  // The first button, the one Return presses, sits at the right; the others follow leftwards.
  int right = width - kMargin;
  // With width 300 and two 80-pixel buttons, right starts at 280: the first button sits at x 200,
  // the second at 112.
  for (int w : buttonWidths) {
    layout.buttonRects.emplace_back(right - w, buttonY, w, kButtonHeight);
    right -= w + kButtonGap;
  }
  return layout;
}

}  // namespace Orvel::GUI

/*
 * Measures a menu level, finds the item under a point and paints the level, all from the same
 * rectangles. LayoutMenu builds the layout from the menu's items; MenuItemAt and PaintMenu then
 * read it, so it must be built anew when items or titles change. Hit testing adds the scroll to
 * the point, painting subtracts it from the rectangles. Titles go through MakeDisplayText both
 * when measured and when drawn, so the width found is that of the text shown.
 */
#include "gui/menu/MenuPainter.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/fonts/DefaultFonts.h"
#include "graphics/surface/DrawSurfaces.h"
#include "gui/menu/CNativeMenu.h"
#include "gui/native/ToolkitPalette.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;
using Graphics::CTextFormat;

namespace {

constexpr CRGBColor kBackground = Palette::kWindow;
constexpr CRGBColor kBorderColor = Palette::kBorder;
constexpr CRGBColor kText = Palette::kText;
constexpr CRGBColor kDisabledText = Palette::kDisabledText;
constexpr CRGBColor kHighlight = Palette::kSelection;
constexpr CRGBColor kHighlightText = Palette::kSelectedText;
constexpr CRGBColor kSeparator = Palette::kSeparator;

CTextFormat ItemFormat() {
  CTextFormat format;
  format.flags = CTextFormat::kOneLine;
  format.vAlign = CTextFormat::kVCenter;
  format.hAlign = CTextFormat::kLeft;
  return format;
}

// Length of the well-formed UTF-8 sequence at text[i], or 0.
size_t SequenceLength(const std::string& text, size_t i) {
  // Read as unsigned, since a plain char may be negative and would fail the comparisons below.
  const auto byte = [&](size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  // Only the second byte's range depends on the lead; later bytes keep 0x80 to 0xBF.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // Must come before any later byte is read: a lone 0xC3 at the end of the text wants two bytes
  // and gives 0.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

// With half 4 the nine rows reach 0, 1, 2, 3, 4, 3, 2, 1, 0 pixels past x, so the tip lies at
// centreY.
void FillTriangleRight(Graphics::IDrawSurface& surface, int x, int centreY, int half) {
  for (int row = -half; row <= half; ++row) {
    const int length = half - (row < 0 ? -row : row);
    surface.DrawLine(C2DPoint(x, centreY + row), C2DPoint(x + length, centreY + row));
  }
}

void FillTriangleVertical(Graphics::IDrawSurface& surface, int centreX, int y, int half, bool up) {
  for (int row = 0; row <= half; ++row) {
    // With half 3 the spread runs 0, 1, 2, 3 for up and 3, 2, 1, 0 for down, which puts the tip in
    // the top or the bottom row.
    const int spread = up ? row : half - row;
    surface.DrawLine(C2DPoint(centreX - spread, y + row), C2DPoint(centreX + spread, y + row));
  }
}

void DrawCheckMark(Graphics::IDrawSurface& surface, int x, int centreY) {
  // Three strokes side by side make the tick bold enough to read.
  for (int offset = 0; offset < 3; ++offset) {
    const C2DPoint points[] = {C2DPoint(x, centreY + offset - 1), C2DPoint(x + 3, centreY + 3 + offset - 1),
                               C2DPoint(x + 10, centreY - 5 + offset - 1)};
    surface.DrawPolyline(points, 3);
  }
}

}  // namespace

// A byte that starts no good sequence gives one mark and the walk goes on at the very next byte:
// E2 82 41 becomes two marks and the letter A, so good text after a bad byte is kept.
std::string MakeDisplayText(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = SequenceLength(text, i);
    if (length == 0) {
      shown += "\xEF\xBF\xBD";
      ++i;
    } else {
      shown.append(text, i, length);
      i += length;
    }
  }
  return shown;
}

bool IsHighlightable(const CNativeMenu& menu, int index) {
  const CNativeMenu::CItem* item = menu.GetItem(index);
  return item && item->enabled && !item->separator;
}

CMenuLayout LayoutMenu(const CNativeMenu& menu) {
  using namespace MenuMetrics;
  CMenuLayout layout;
  Graphics::IFont& font = Graphics::GetDefaultSharedFont();
  // Gives the measuring calls a surface; nothing is drawn on it. Declared before the surface, it
  // also outlives it.
  Graphics::CDIBBitmap scratch(C2DSize(2, 2), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(
      Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(scratch.GetPlatformBitmap())));
  const CTextFormat format = ItemFormat();
  const int textHeight = Graphics::MeasureText("Ag", format, &font, surface.get()).height;
  // Text 14 high gives rows of 22; text 10 high counts as 12 and gives 20.
  layout.itemHeight = std::max(textHeight, 12) + 8;
  int widest = 0;
  int y = kBorder + kPadding;
  for (int i = 0; i < menu.GetCount(); ++i) {
    const CNativeMenu::CItem* item = menu.GetItem(i);
    const int height = item->separator ? kSeparatorHeight : layout.itemHeight;
    if (!item->separator) {
      const std::string text = MakeDisplayText(item->title);
      widest = std::max(widest, Graphics::MeasureText(text.c_str(), format, &font, surface.get()).width);
    }
    // The width stays 0 until the widest title is known.
    layout.items.emplace_back(kBorder, y, 0, height);
    // Past this height the level scrolls anyway; stop growing before the sum could overflow.
    y = std::min(y + height, 1 << 28);
  }
  // A widest title of 100 gives 100 + 24 + 24 + 2 = 150. An empty menu gives 50, raised to 80.
  const int width = std::clamp(widest + kCheckWidth + kArrowWidth + 2 * kBorder, kMinWidth, kMaxWidth);
  for (C2DRectangle& rect : layout.items) rect.width = width - 2 * kBorder;
  layout.size = C2DSize(width, y + kPadding + kBorder);
  return layout;
}

// Finds disabled items and separators too; IsHighlightable tells those apart.
int MenuItemAt(const CMenuLayout& layout, const C2DPoint& point, int scroll) {
  if (point.x < 0 || point.y < 0 || point.x >= layout.size.width) return -1;
  const C2DPoint unscrolled(point.x, point.y + scroll);
  // Items are sorted by position: a binary search keeps long menus quick.
  auto it = std::upper_bound(layout.items.begin(), layout.items.end(), unscrolled.y,
                             [](int y, const C2DRectangle& rect) { return y < rect.y; });
  // The candidate is the last item starting at or above the point. With items at 5 and 27, y 30
  // steps back to index 1, while y 3 lies above the first item and gives -1.
  if (it == layout.items.begin()) return -1;
  --it;
  return it->Contains(unscrolled) ? static_cast<int>(it - layout.items.begin()) : -1;
}

// The layout must come from this menu with its present items, since its rectangles are indexed up
// to the menu's count.
void PaintMenu(Graphics::IDrawSurface& surface, const CNativeMenu& menu, const CMenuLayout& layout, int highlighted,
               int scroll, int height) {
  using namespace MenuMetrics;
  const int width = layout.size.width;
  surface.SaveState();
  surface.SetFillColor(kBackground);
  surface.FillRectangle(C2DRectangle(0, 0, width, height));
  // Keeps partly scrolled items off the border. The border itself is drawn after this clip is
  // lifted, or it would be cut away.
  surface.ClipToRect(C2DRectangle(kBorder, kBorder, width - 2 * kBorder, height - 2 * kBorder));
  surface.SetFont(Graphics::GetDefaultSharedFont());
  surface.SetTransparent(true);
  const CTextFormat format = ItemFormat();
  // The first item reaching into view.
  const auto first = std::upper_bound(layout.items.begin(), layout.items.end(), scroll,
                                      [](int top, const C2DRectangle& rect) { return top < rect.y + rect.height; });
  for (int i = static_cast<int>(first - layout.items.begin()); i < menu.GetCount(); ++i) {
    const CNativeMenu::CItem* item = menu.GetItem(i);
    C2DRectangle rect = layout.items[static_cast<size_t>(i)];
    rect.y -= scroll;
    // Items run downwards, so no later one can be in view either.
    if (rect.y >= height) break;
    if (item->separator) {
      surface.SetPenColor(kSeparator);
      const int y = rect.y + rect.height / 2;
      surface.DrawLine(C2DPoint(rect.x + 6, y), C2DPoint(rect.x + rect.width - 7, y));
      continue;
    }
    const bool lit = i == highlighted && item->enabled;
    if (lit) {
      surface.SetFillColor(kHighlight);
      surface.FillRectangle(rect);
    }
    const CRGBColor ink = lit ? kHighlightText : (item->enabled ? kText : kDisabledText);
    surface.SetPenColor(ink);
    const int centreY = rect.y + rect.height / 2;
    if (item->checked) DrawCheckMark(surface, rect.x + 7, centreY);
    if (item->submenu) FillTriangleRight(surface, rect.x + rect.width - kArrowWidth / 2 - 2, centreY, 4);
    const std::string text = MakeDisplayText(item->title);
    const C2DRectangle textRect(rect.x + kCheckWidth, rect.y, std::max(rect.width - kCheckWidth - kArrowWidth, 0),
                                rect.height);
    // Each title has its own clip, lifted again so that it does not cut the next item's highlight,
    // tick and arrow.
    surface.SaveState();
    surface.ClipToRect(textRect);
    surface.DrawTextInRect(text.c_str(), textRect, format);
    surface.RestoreState();
  }
  // Where the level scrolls, a mark shows that more lies above or below.
  surface.SetPenColor(kBorderColor);
  if (scroll > 0) FillTriangleVertical(surface, width / 2, kBorder + 1, 3, true);
  // A level 300 tall in a window of 200 shows the lower mark at scroll 0 and loses it at 100,
  // where 100 + 200 reaches the end.
  if (scroll + height < layout.size.height) FillTriangleVertical(surface, width / 2, height - kBorder - 5, 3, false);
  surface.RestoreState();
  surface.SetPenColor(kBorderColor);
  surface.DrawRectangle(C2DRectangle(0, 0, width, height));
}

}  // namespace Orvel::GUI

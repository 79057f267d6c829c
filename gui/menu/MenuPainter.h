#pragma once
// How a menu level looks: its layout (item rectangles, size) and its painting onto any drawing surface,
// shared by the pop-up windows and the render tool. Level coordinates: the top-left corner of the
// level's window, border included; scroll moves the items up when the level is taller than the screen.
#include <string>
#include <vector>

#include "core/geometry/C2DRectangle.h"

namespace Orvel::Graphics {
class IDrawSurface;
}

namespace Orvel::GUI {

class CNativeMenu;

namespace MenuMetrics {
constexpr int kBorder = 1;
constexpr int kPadding = 4;  // above the first and below the last item
constexpr int kSeparatorHeight = 9;
constexpr int kCheckWidth = 24;  // left column: the check mark
constexpr int kArrowWidth = 24;  // right column: the submenu arrow
constexpr int kMinWidth = 80;
constexpr int kMaxWidth = 800;  // longer titles are cut at the edge
constexpr int kScrollStep = 3;  // items per wheel step
}  // namespace MenuMetrics

struct CMenuLayout {
  Core::C2DSize size;                     // the whole level, every item shown
  std::vector<Core::C2DRectangle> items;  // one per item, unscrolled
  int itemHeight = 0;
};

// UTF-8 text with every malformed sequence replaced by U+FFFD, so that it can always be drawn.
std::string MakeDisplayText(const std::string& text);

CMenuLayout LayoutMenu(const CNativeMenu& menu);

// Whether an item can carry the highlight: enabled, not a separator.
bool IsHighlightable(const CNativeMenu& menu, int index);

// The item under point (level coordinates), or -1.
int MenuItemAt(const CMenuLayout& layout, const Core::C2DPoint& point, int scroll);

// Paints the level at the surface's origin, height pixels tall (less than the layout's when scrolled),
// with the item highlighted (-1: none).
void PaintMenu(Graphics::IDrawSurface& surface, const CNativeMenu& menu, const CMenuLayout& layout, int highlighted,
               int scroll, int height);

}  // namespace Orvel::GUI

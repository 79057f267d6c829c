#include "gui/menu/DropDownPainter.h"

#include <string>

#include "graphics/surface/IDrawSurface.h"
#include "graphics/text/AbbreviateText.h"
#include "gui/menu/MenuPainter.h"
#include "gui/native/ToolkitPalette.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Graphics::CRGBColor;

namespace {

constexpr int kTextLeft = 6;
constexpr int kArrowArea = 18;

}  // namespace

void PaintDropDown(Graphics::IDrawSurface& surface, const Core::C2DSize& size, const char* title,
                   const Graphics::IFont& font, bool focused, bool enabled) {
  if (size.width <= 0 || size.height <= 0) return;
  const C2DRectangle all(C2DPoint(), size);
  surface.SaveState();
  surface.SetFillColor(enabled ? Palette::kRaisedTop : Palette::kDisabledFace);
  surface.FillRectangle(all);
  // A lighter band at the top gives the face some depth.
  surface.SetFillColor(enabled ? Palette::kRaisedBottom : Palette::kDisabledFace);
  surface.FillRectangle(C2DRectangle(0, size.height / 2, size.width, size.height - size.height / 2));
  surface.SetPenColor(focused ? Palette::kAccent : Palette::kBorder);
  surface.DrawRectangle(all);
  if (focused && size.width > 2 && size.height > 2)
    surface.DrawRectangle(C2DRectangle(1, 1, size.width - 2, size.height - 2));

  const CRGBColor ink = enabled ? Palette::kText : Palette::kDisabledText;
  surface.SetPenColor(ink);
  // The arrow: a small triangle pointing down in the right-hand area.
  const int centreX = size.width - kArrowArea / 2 - 1;
  const int top = size.height / 2 - 2;
  for (int row = 0; row <= 3; ++row)
    surface.DrawLine(C2DPoint(centreX - 3 + row, top + row), C2DPoint(centreX + 3 - row, top + row));
  surface.SetPenColor(Palette::kSeparator);
  surface.DrawLine(C2DPoint(size.width - kArrowArea - 1, 4), C2DPoint(size.width - kArrowArea - 1, size.height - 5));

  const C2DRectangle textRect(kTextLeft, 0, size.width - kTextLeft - kArrowArea - 3, size.height);
  if (textRect.width > 0) {
    // A title wider than the field loses its last characters and ends with an ellipsis, as labels do, rather
    // than ending mid-letter under the arrow's edge.
    surface.SetFont(font);
    const std::string text =
        Graphics::FitTextWithEllipsis(surface, MakeDisplayText(title ? title : ""), textRect.width);
    Graphics::CTextFormat format;
    format.vAlign = Graphics::CTextFormat::kVCenter;
    surface.SetFont(font);
    surface.SetTransparent(true);
    surface.SetPenColor(ink);
    surface.ClipToRect(textRect);
    surface.DrawTextInRect(text.c_str(), textRect, format);
  }
  surface.RestoreState();
}

}  // namespace Orvel::GUI

/*
 * Draws the parts of the standard controls from plain rectangles, lines and text, with colours
 * from the toolkit palette. The faces are built from the outside in: a focus ring, a one-pixel
 * frame, then a gradient fill, each inset by one pixel from the one before. The text functions
 * share one font and pass titles through MakeValidUtf8 before drawing. Apart from that font
 * nothing is kept between calls, so the caller's CFaceState alone decides the look.
 */
#include "gui/controls/ControlLook.h"

#include <algorithm>

#include "graphics/fonts/CFont.h"
#include "graphics/fonts/DefaultFonts.h"
#include "gui/native/ToolkitPalette.h"

namespace Orvel::GUI::ControlLook {

using Core::C2DFloatPoint;
using Core::C2DPoint;
using Core::C2DRectangle;
using Graphics::CRGBColor;
using Graphics::IDrawSurface;

namespace {

constexpr int kBoxSize = 14;
constexpr int kTitleGap = 5;  // between the focus ring and the title, so the ring never touches the text
constexpr int kFontHeight = 14;

constexpr CRGBColor kFocus = Palette::kAccent;
constexpr CRGBColor kBorder = Palette::kBorder;
constexpr CRGBColor kDefaultBorder = Palette::kAccent;
constexpr CRGBColor kDisabledBorder = Palette::kDisabledBorder;
constexpr CRGBColor kText = Palette::kText;
constexpr CRGBColor kDisabledText = Palette::kDisabledText;

// Goes from a at step 0 to b at step == steps. The bytes are widened to int, so a falling channel
// works too: Mix(200, 100, 1, 4) is 200 + -100 * 1 / 4 = 175. A single row has no steps and takes
// a, which also avoids dividing by zero.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, int step, int steps) {
  if (steps <= 0) return a;
  return static_cast<std::uint8_t>(a + (b - a) * step / steps);
}

// A vertical gradient from top to bottom, one row at a time.
void FillGradient(IDrawSurface& surface, const C2DRectangle& rect, CRGBColor top, CRGBColor bottom) {
  const int rows = rect.height;
  for (int y = 0; y < rows; ++y) {
    // With rows - 1 steps the last row gets exactly the bottom colour: 5 rows use steps 0 to 4 of
    // 4.
    surface.SetFillColor(CRGBColor{Mix(top.red, bottom.red, y, rows - 1), Mix(top.green, bottom.green, y, rows - 1),
                                   Mix(top.blue, bottom.blue, y, rows - 1)});
    surface.FillRectangle(C2DRectangle(rect.x, rect.y + y, rect.width, 1));
  }
}

// A one-pixel frame whose corner pixels stay out, which reads as slightly rounded.
void DrawRoundedFrame(IDrawSurface& surface, const C2DRectangle& rect, CRGBColor color) {
  // Below three pixels a side would have nothing left between its two corners.
  if (rect.width < 3 || rect.height < 3) return;
  // The last column and row inside the rectangle: x 10 and width 14 give 23.
  const int right = rect.x + rect.width - 1;
  const int bottom = rect.y + rect.height - 1;
  surface.SetFillColor(color);
  surface.FillRectangle(C2DRectangle(rect.x + 1, rect.y, rect.width - 2, 1));
  surface.FillRectangle(C2DRectangle(rect.x + 1, bottom, rect.width - 2, 1));
  surface.FillRectangle(C2DRectangle(rect.x, rect.y + 1, 1, rect.height - 2));
  surface.FillRectangle(C2DRectangle(right, rect.y + 1, 1, rect.height - 2));
}

// A negative amount grows the rectangle instead. The size stops at 0, but the origin still moves
// by the full amount.
C2DRectangle Inset(const C2DRectangle& rect, int by) {
  return C2DRectangle(rect.x + by, rect.y + by, std::max(0, rect.width - 2 * by), std::max(0, rect.height - 2 * by));
}

// The order of the tests is the priority: disabled hides focus, and focus hides the default look.
CRGBColor BorderColor(const CFaceState& state) {
  if (!state.enabled) return kDisabledBorder;
  // With the ring outside it, a two-pixel focus frame.
  if (state.focused) return kFocus;
  return state.isDefault ? kDefaultBorder : kBorder;
}

}  // namespace

// For an 80 x 24 rectangle at 0,0 the ring runs along its edge, the face is 78 x 22 at 1,1 and the
// fill is 76 x 20 at 2,2. The ring's pixels are kept free even without focus, so the face does not
// move when focus comes or goes.
void DrawPushFace(IDrawSurface& surface, const C2DRectangle& rect, const CFaceState& state) {
  const C2DRectangle face = Inset(rect, 1);
  if (face.IsEmpty()) return;
  if (state.focused && state.enabled) DrawRoundedFrame(surface, rect, kFocus);
  const C2DRectangle inner = Inset(face, 1);
  if (!state.enabled) {
    FillGradient(surface, inner, Palette::kDisabledFace, Palette::kDisabledFace);
  } else if (state.pressed) {
    FillGradient(surface, inner, Palette::kPressedTop, Palette::kPressedBottom);
  } else if (state.isDefault) {
    FillGradient(surface, inner, Palette::kDefaultTop, Palette::kDefaultBottom);
  } else {
    FillGradient(surface, inner, Palette::kRaisedTop, Palette::kRaisedBottom);
  }
  DrawRoundedFrame(surface, face, BorderColor(state));
  // The default button's frame is two pixels thick.
  if (state.isDefault && state.enabled) DrawRoundedFrame(surface, inner, kDefaultBorder);
}

C2DRectangle CheckBoxFocusRect(const C2DRectangle& rect) {
  // In an 18 x 18 control top is (18 - 14) / 2 = 2, so the box is 14 x 14 at 2,2 and its ring 16 x
  // 16 at 1,1. In a control lower than 14 the box sticks out above and below.
  const int top = rect.y + (rect.height - kBoxSize) / 2;
  return Inset(C2DRectangle(rect.x + 2, top, kBoxSize, kBoxSize), -1);
}

void DrawCheckBox(IDrawSurface& surface, const C2DRectangle& rect, bool checked, const CFaceState& state) {
  // Taking the pixel off the ring again gives the box itself, so both come from one calculation.
  const C2DRectangle box = Inset(CheckBoxFocusRect(rect), 1);
  if (state.focused && state.enabled) DrawRoundedFrame(surface, CheckBoxFocusRect(rect), kFocus);
  const C2DRectangle inner = Inset(box, 1);
  if (!state.enabled) {
    surface.SetFillColor(Palette::kDisabledWell);
    surface.FillRectangle(inner);
  } else if (state.pressed) {
    FillGradient(surface, inner, Palette::kPressedTop, Palette::kPressedBottom);
  } else {
    FillGradient(surface, inner, Palette::kWell, Palette::kWell);
  }
  DrawRoundedFrame(surface, box, BorderColor(state));
  if (!checked) return;
  // A tick of three strokes side by side, anti-aliased.
  surface.SetPenColor(state.enabled ? kText : kDisabledText);
  const float x = static_cast<float>(box.x);
  const float y = static_cast<float>(box.y);
  // 0.5 is exact in a float, so the loop runs for -0.5, 0 and 0.5. For a box at 2,2 the middle
  // stroke goes from 5,8.5 down to 7.5,11.5 and up to 12.5,4.5.
  for (float d = -0.5f; d <= 0.5f; d += 0.5f) {
    surface.DrawLine(C2DFloatPoint(x + 3.0f, y + 6.5f + d), C2DFloatPoint(x + 5.5f, y + 9.5f + d));
    surface.DrawLine(C2DFloatPoint(x + 5.5f, y + 9.5f + d), C2DFloatPoint(x + 10.5f, y + 2.5f + d));
  }
}

C2DRectangle CheckBoxTitleRect(const C2DRectangle& rect) {
  // 2 + 14 + 1 + 5 = 22: the box's offset, the box, its ring and the gap. A control 100 wide
  // leaves 78 for the title, and one 18 wide leaves 0, for which DrawTitle draws nothing.
  const int left = 2 + kBoxSize + 1 + kTitleGap;
  return C2DRectangle(rect.x + left, rect.y, std::max(0, rect.width - left), rect.height);
}

void DrawTitle(IDrawSurface& surface, const char* utf8, const C2DRectangle& rect, int hAlign, bool enabled) {
  if (rect.IsEmpty() || utf8 == nullptr || *utf8 == '\0') return;
  const std::string text = MakeValidUtf8(utf8);
  surface.SetFont(GetControlFont());
  surface.SetTransparent(true);
  surface.SetPenColor(enabled ? kText : kDisabledText);
  Graphics::CTextFormat format;
  format.vAlign = Graphics::CTextFormat::kVCenter;
  format.hAlign = hAlign;
  surface.DrawTextInRect(text.c_str(), rect, format);
}

// Tries ever shorter tails and returns the first that fits. For "/a/b/c.txt" these are the whole
// path, "…/b/c.txt" and "…/c.txt", then cuts inside the name such as "…c.txt". When nothing fits,
// the ellipsis comes back alone, even if it is wider than width.
std::string ShortenPathFromStart(IDrawSurface& surface, const std::string& path, int width) {
  static constexpr char kEllipsis[] = "\xE2\x80\xA6";
  // Has to come before measuring, since the extent depends on the surface's current font. The
  // surface keeps this font afterwards.
  surface.SetFont(GetControlFont());
  const auto fits = [&](const std::string& text) { return surface.GetTextExtent(text.c_str()).width <= width; };
  if (fits(path)) return path;
  // Whole folders dropped first, then the characters of the last name from its start.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string shorter = kEllipsis + path.substr(slash);
    if (fits(shorter)) return shorter;
  }
  for (std::size_t from = 1; from < path.size(); ++from) {
    // Never inside a UTF-8 sequence.
    if ((static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) continue;
    const std::string shorter = kEllipsis + path.substr(from);
    if (fits(shorter)) return shorter;
  }
  return kEllipsis;
}

std::string MakeValidUtf8(const char* text) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  if (text == nullptr) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const unsigned lead = *p;
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++p;
      continue;
    }
    // The continuation count and the range allowed for the first continuation byte, which rules
    // out overlong forms, surrogates and code points above U+10FFFF.
    int need = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead == 0xE0) {
      need = 2;
      low = 0xA0;
    } else if (lead == 0xED) {
      need = 2;
      high = 0x9F;
    } else if (lead >= 0xE1 && lead <= 0xEF) {
      need = 2;
    } else if (lead == 0xF0) {
      need = 3;
      low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      need = 3;
    } else if (lead == 0xF4) {
      need = 3;
      high = 0x8F;
    }
    // Counts the lead and the continuation bytes accepted so far. For E2 82 41 the lead needs two
    // more, 82 fits and 41 does not, so length stops at 2: those two bytes become one mark and 41
    // is read next as the letter A.
    int length = 1;
    while (length <= need) {
      const unsigned byte = p[length];  // the terminator fails both tests
      const bool fits = length == 1 ? (byte >= low && byte <= high) : (byte >= 0x80 && byte <= 0xBF);
      if (!fits) break;
      ++length;
    }
    if (need > 0 && length == need + 1) {
      out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
    } else {
      out += kReplacement;
    }
    // At least the lead is consumed, so the loop moves on, and a byte that did not fit is looked
    // at again as a possible lead.
    p += length;
  }
  return out;
}

// Callers share this one object through a non-const reference, so changing its height anywhere
// would alter every title drawn or measured later.
Graphics::IFont& GetControlFont() {
  // An object, not a pointer to one: unloading the library destroys it, so a host that loads and unloads us
  // again and again is left nothing of it.
  static Graphics::CFont font = [] {
    Graphics::CFont made(Graphics::GetDefaultFont());
    made.SetHeight(kFontHeight);
    return made;
  }();
  return font;
}

}  // namespace Orvel::GUI::ControlLook

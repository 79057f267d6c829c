#pragma once
// How the standard controls look: one drawing of each part, shared by every control that shows a
// push button face, a check box or a title, so that they all match.
#include <string>

#include "core/geometry/C2DRectangle.h"
#include "graphics/fonts/IFont.h"
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::GUI::ControlLook {

struct CFaceState {
  bool enabled = true;
  bool pressed = false;  // held down, or a push-like switch that is on
  bool focused = false;
  bool isDefault = false;  // what Return in the window presses
};

// A push button face filling rect (the outer pixel ring is the focus ring's).
void DrawPushFace(Graphics::IDrawSurface& surface, const Core::C2DRectangle& rect, const CFaceState& state);
// A 14 x 14 check box centred vertically at the left of rect, with its mark when checked.
void DrawCheckBox(Graphics::IDrawSurface& surface, const Core::C2DRectangle& rect, bool checked,
                  const CFaceState& state);
// The focus ring of a focused check box (one pixel around the box).
Core::C2DRectangle CheckBoxFocusRect(const Core::C2DRectangle& rect);
// Where DrawCheckBox leaves room for a title, a few pixels clear of the focus ring.
Core::C2DRectangle CheckBoxTitleRect(const Core::C2DRectangle& rect);
// One line of text in the control font, vertically centred; hAlign as CTextFormat. Invalid UTF-8 is
// shown with replacement marks.
void DrawTitle(Graphics::IDrawSurface& surface, const char* utf8, const Core::C2DRectangle& rect, int hAlign,
               bool enabled);

// A path in the control font cut from its start to fit width ("…/Presets/Warm"), at a folder boundary
// where one fits, so that the names nearest the file stay readable; the path itself when it fits.
std::string ShortenPathFromStart(Graphics::IDrawSurface& surface, const std::string& path, int width);

// The text with every invalid UTF-8 sequence replaced by U+FFFD (one mark per maximal invalid part);
// null gives "".
std::string MakeValidUtf8(const char* text);
// The font of every control title (made once, never released).
Graphics::IFont& GetControlFont();

}  // namespace Orvel::GUI::ControlLook

#pragma once
// How a drop-down list control looks, on any drawing surface (the control and the render tool).
#include "core/geometry/C2DSize.h"

namespace Orvel::Graphics {
class IDrawSurface;
class IFont;
}  // namespace Orvel::Graphics

namespace Orvel::GUI {

// The control of size at the surface's origin showing title (UTF-8; malformed bytes shown as marks).
void PaintDropDown(Graphics::IDrawSurface& surface, const Core::C2DSize& size, const char* title,
                   const Graphics::IFont& font, bool focused, bool enabled);

}  // namespace Orvel::GUI

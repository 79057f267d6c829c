#pragma once
// Making surfaces for contexts, and measuring text without one.
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::Graphics {

// A new surface owned by the caller, taking over the caller's reference to the context; null for
// null. A window's drawing code detaches the context before deleting the surface, so the
// surface never releases a context it does not own.
IAdaptedDrawSurface* CreateDrawSurface(PlatformContext* context);

// The extent GetFormattedTextExtent gives for the text on the surface, or on the thread's scratch 2 x 2
// 32-bit bitmap's surface when there is none (then nothing without a font); with the font set first when one
// is given. The surface's state is saved around it.
Core::C2DSize MeasureText(const char* text, const CTextFormat& format, const IFont* font,
                          IDrawSurface* surface = nullptr);

}  // namespace Orvel::Graphics

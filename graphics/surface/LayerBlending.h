#pragma once
// A translucent layer laid over a surface in one pass over its pixels (graphics of the GUI's light widgets).
#include <cstdint>

#include "core/geometry/C2DRectangle.h"
#include "graphics/bitmaps/IBitmap.h"
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::Graphics {

// Lays part of a 32-bit premultiplied layer over the same place of the surface at opacity alpha (what
// DrawBitmapWithAlpha(layer, part origin, part origin, part size, alpha) gives, to the bit), and zeroes that part
// of the layer in the same pass. Nothing is done, and false returned, unless the surface draws into a 32-bit
// bitmap by a whole-pixel shift and part lies inside its clip and the layer: the caller then draws as usual.
// Whether BlendLayerAndClear lays a layer's part over the surface itself, the conditions on the surface alone; and
// where in the surface's bitmap the part lies then.
bool LaysLayerInPlace(IDrawSurface& surface, const Core::C2DRectangle& part, Core::C2DRectangle* placed = nullptr);

bool BlendLayerAndClear(IDrawSurface& surface, IBitmap& layer, const Core::C2DRectangle& part, std::uint8_t alpha);

}  // namespace Orvel::Graphics

#pragma once
// Graphics internals: a platform image is a cairo image surface; the handle is that surface's
// pointer, and one reference to the surface is the image's reference.
#include <cairo.h>

#include "graphics/images/PlatformImage.h"

namespace Orvel::Graphics {

inline cairo_surface_t* ToCairoSurface(const PlatformImage* image) {
  return reinterpret_cast<cairo_surface_t*>(const_cast<PlatformImage*>(image));
}

inline PlatformImage* FromCairoSurface(cairo_surface_t* surface) {
  return reinterpret_cast<PlatformImage*>(surface);
}

}  // namespace Orvel::Graphics

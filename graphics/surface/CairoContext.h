#pragma once
// Graphics internals: a drawing context is a cairo context, with the bitmap it draws into when it
// is a bitmap context. Only code of the graphics library and the platform layer includes this.
#include <cairo.h>

#include <cmath>

#include "graphics/surface/PlatformContext.h"

namespace Orvel::Graphics {

struct PlatformContext {
  int refCount = 1;
  cairo_t* cairo = nullptr;
  PlatformBitmap* bitmap = nullptr;
  // Bitmaps whose layout cairo cannot draw (8, 16 and 24 bits): cairo draws into this ARGB32
  // stand-in of the same size, which the bitmap surface fills from the pixels before each cairo
  // operation and converts back after it.
  cairo_surface_t* shadow = nullptr;
  // Set for a cairo context of our own making until a surface or a drawer outside the library takes it: its clip is
  // then still none, the whole target.
  bool unclipped = false;
  // Set once a drawer outside the library had the cairo context: what a surface knows of its clip may no longer hold.
  bool handedOut = false;
};

// New context (count 1) over a cairo context, taking one reference to it (a window's context).
// Null for null or a cairo context in an error state.
PlatformContext* CreateCairoContext(cairo_t* cairo);

inline cairo_t* GetCairo(const PlatformContext* context) {
  return context != nullptr ? context->cairo : nullptr;
}

// Whether user space maps to device pixels by a whole-pixel shift only (a NaN or huge shift is none).
inline bool OnWholePixels(cairo_t* cairo) {
  cairo_matrix_t m;
  cairo_get_matrix(cairo, &m);
  const auto whole = [](double v) { return std::fabs(v) < 2147483647.0 && v == std::floor(v); };
  return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0 && whole(m.x0) && whole(m.y0);
}

}  // namespace Orvel::Graphics

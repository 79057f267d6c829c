#pragma once
// Graphics internals: the pango layout a drawing surface keeps for its text, reused while the
// text and font stay the same.
#include <pango/pangocairo.h>

#include <string>

#include "graphics/fonts/PangoFont.h"
#include "graphics/surface/CDrawSurface.h"

namespace Orvel::Graphics {

struct SurfaceText {
  SurfaceText() = default;
  SurfaceText(const SurfaceText&) = delete;
  SurfaceText& operator=(const SurfaceText&) = delete;
  ~SurfaceText() {
    if (layout != nullptr) g_object_unref(layout);
    if (context != nullptr) g_object_unref(context);
    ReleasePlatformFont(font);
  }

  PangoContext* context = nullptr;
  PangoLayout* layout = nullptr;
  // What the layout holds now.
  std::string text;
  PlatformFont* font = nullptr;
  bool underline = false;
  bool hasText = false;
  // 0: one line; else the width in pixels the lines are broken at.
  int wrapWidth = 0;
  PangoAlignment alignment = PANGO_ALIGN_LEFT;
  cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
  // The transformation the context was last brought up to.
  cairo_matrix_t matrix{};
  bool synchronized = false;
};

}  // namespace Orvel::Graphics

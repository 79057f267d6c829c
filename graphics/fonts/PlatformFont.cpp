/*
 * Builds pango font descriptions behind reference-counted handles. Creation checks its input
 * first, then stores family, size, weight and style in the description, and the getters read them
 * back from there, so no second copy can drift. Retain and release share one atomic count.
 */
#include "graphics/fonts/PlatformFont.h"

#include <glib.h>

#include <cmath>
#include <new>

#include "graphics/fonts/PangoFont.h"

namespace Orvel::Graphics {

PlatformFont* CreatePlatformFont(const char* family, double size, bool bold, bool italic) {
  if (family == nullptr) family = "";
  if (!g_utf8_validate(family, -1, nullptr) || !std::isfinite(size) || size <= 0.0) return nullptr;
  auto* font = new (std::nothrow) PlatformFont;
  if (font == nullptr) return nullptr;
  font->description = pango_font_description_new();
  // An empty name leaves the family unset; pango then returns null for it, which
  // GetPlatformFontFamily turns back into "".
  if (*family != '\0') pango_font_description_set_family(font->description, family);
  // Absolute: device units, so a point is a pixel whatever resolution the font map assumes.
  pango_font_description_set_absolute_size(font->description, size * PANGO_SCALE);
  pango_font_description_set_weight(font->description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font->description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return font;
}

PlatformFont* RetainPlatformFont(PlatformFont* font) {
  if (font != nullptr) font->refCount.fetch_add(1, std::memory_order_relaxed);
  return font;
}

void ReleasePlatformFont(PlatformFont* font) {
  // fetch_sub returns the count before the decrement, so 1 marks the last owner. Acquire-release
  // ordering makes other threads' earlier use of the font finish before it is freed.
  if (font == nullptr || font->refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  pango_font_description_free(font->description);
  delete font;
}

Core::CCharString GetPlatformFontFamily(const PlatformFont* font) {
  const char* family = font != nullptr ? pango_font_description_get_family(font->description) : nullptr;
  return family != nullptr ? family : "";
}

double GetPlatformFontSize(const PlatformFont* font) {
  if (font == nullptr) return 0.0;
  // Pango keeps whole units of 1/1024: size 10.5 is stored as 10752 and reads back as 10.5.
  return static_cast<double>(pango_font_description_get_size(font->description)) / PANGO_SCALE;
}

bool IsPlatformFontBold(const PlatformFont* font) {
  return font != nullptr && pango_font_description_get_weight(font->description) >= PANGO_WEIGHT_BOLD;
}

bool IsPlatformFontItalic(const PlatformFont* font) {
  return font != nullptr && pango_font_description_get_style(font->description) != PANGO_STYLE_NORMAL;
}

}  // namespace Orvel::Graphics

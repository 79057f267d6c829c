#include "tools/common/BitmapPng.h"

#include <cairo.h>

#include <cstdio>

namespace Orvel::Tools {

bool WriteBitmapPng(Graphics::CDIBBitmap& bitmap, const char* path, const char* tool) {
  const Core::C2DSize size = bitmap.GetSize();
  cairo_surface_t* image = cairo_image_surface_create_for_data(bitmap.GetBits(), CAIRO_FORMAT_ARGB32, size.width,
                                                               size.height, size.width * 4);
  const bool written = cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  if (!written) std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
  return written;
}

}  // namespace Orvel::Tools

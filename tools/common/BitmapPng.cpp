/*
 * Lets cairo encode a bitmap's own pixel memory as a PNG; the two public functions differ only in
 * whether the fourth byte counts as alpha.
 */
#include "tools/common/BitmapPng.h"

#include <cairo.h>

#include <cstdio>

namespace Orvel::Tools {

namespace {

bool WritePng(Graphics::CDIBBitmap& bitmap, const char* path, const char* tool, cairo_format_t format) {
  const Core::C2DSize size = bitmap.GetSize();
  // The surface borrows the bits without copying them and expects rows packed at four bytes a
  // pixel, 2048 for a width of 512.
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(bitmap.GetBits(), format, size.width, size.height, size.width * 4);
  const bool written = cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  if (!written) std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
  return written;
}

}  // namespace

bool WriteBitmapPng(Graphics::CDIBBitmap& bitmap, const char* path, const char* tool) {
  return WritePng(bitmap, path, tool, CAIRO_FORMAT_ARGB32);
}

bool WriteOpaqueBitmapPng(Graphics::CDIBBitmap& bitmap, const char* path, const char* tool) {
  return WritePng(bitmap, path, tool, CAIRO_FORMAT_RGB24);
}

}  // namespace Orvel::Tools

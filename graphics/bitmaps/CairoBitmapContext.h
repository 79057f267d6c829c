#pragma once
// Graphics internals: what a bitmap context is on cairo. Only code of the graphics library
// includes this header.
#include <cairo.h>

#include <atomic>

#include "graphics/bitmaps/BitmapContext.h"

namespace Orvel::Graphics {

struct PlatformBitmap {
  std::atomic<int> refCount{1};  // images of the process-wide cache are shared across threads
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::size_t rowBytes = 0;
  std::uint8_t* data = nullptr;
  bool ownsData = false;
  // The 32-bit layout only: an ARGB32 image surface over data, for cairo drawing. cairo has no
  // grey, 5-5-5 or packed 24-bit layout (its A8 is alpha, not grey), so those stay raw memory.
  cairo_surface_t* surface = nullptr;
};

}  // namespace Orvel::Graphics

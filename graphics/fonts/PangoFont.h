#pragma once
// Graphics internals: a platform font is a pango font description with a reference count. Only
// code of the graphics library includes this header.
#include <pango/pango-font.h>

#include <atomic>

#include "graphics/fonts/PlatformFont.h"

namespace Orvel::Graphics {

struct PlatformFont {
  std::atomic<int> refCount{1};
  PangoFontDescription* description = nullptr;
};

}  // namespace Orvel::Graphics

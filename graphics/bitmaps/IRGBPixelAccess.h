#pragma once
// Reads and writes single pixels of bitmap memory.
#include <cstdint>

#include "core/geometry/C2DPoint.h"
#include "graphics/bitmaps/CRGBColor.h"

namespace Orvel::Graphics {

class IRGBPixelAccess {
 public:
  // The colour at p, packed as PackRGB does. p must lie inside the bitmap: there is no bounds check
  // (a debug build asserts).
  virtual std::uint32_t GetPixel(const Core::C2DPoint& p) const = 0;
  // Stores the colour at p in the bitmap's format; same contract on p.
  virtual void SetPixel(const Core::C2DPoint& p, const CRGBColor& color) = 0;
  virtual ~IRGBPixelAccess() = default;
};

}  // namespace Orvel::Graphics

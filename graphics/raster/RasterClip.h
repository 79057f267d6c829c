#pragma once
// Cohen-Sutherland clipping of segments to an inclusive pixel rectangle. Integer segments are cut
// with 128-bit products, so coordinates anywhere in the 64-bit range give the exact intersection;
// float segments are cut in double. Either way the caller still checks every write.
#include <cstdint>

namespace Orvel::Graphics::Raster {

// Inclusive edges; left <= right and top <= bottom.
struct PixelClip {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool IsEmpty() const { return right < left || bottom < top; }
  bool Contains(std::int64_t x, std::int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Out-code of a point: 1 below the bottom, else 2 above the top; | 4 right of the right edge,
// else | 8 left of the left edge.
template <class T>
int OutCode(const PixelClip& clip, T x, T y) {
  int code = y > clip.bottom ? 1 : (y < clip.top ? 2 : 0);
  code |= x > clip.right ? 4 : (x < clip.left ? 8 : 0);
  return code;
}

// Cuts the segment to the clip, truncating the intersections towards zero; false when nothing of
// it lies inside. Afterwards both ends lie inside the clip.
bool ClipSegment(const PixelClip& clip, std::int64_t& x1, std::int64_t& y1, std::int64_t& x2, std::int64_t& y2);
// The same in floating point, without truncation. Coordinates must be finite.
bool ClipSegment(const PixelClip& clip, double& x1, double& y1, double& x2, double& y2);

}  // namespace Orvel::Graphics::Raster

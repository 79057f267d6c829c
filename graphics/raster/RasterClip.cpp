#include "graphics/raster/RasterClip.h"

#include <initializer_list>

namespace Orvel::Graphics::Raster {

namespace {

// A point moves onto an edge at most once per bit; more rounds mean rounding went astray.
constexpr int kMaxRounds = 8;

using Wide = __int128;

std::int64_t Along(std::int64_t base, std::int64_t edgeDistance, std::int64_t num, std::int64_t den) {
  // |edgeDistance * num| < 2^127 and the quotient lies between the segment's ends. A segment that crosses
  // an edge is never parallel to it, so den is not 0; the guard keeps that true whatever the caller.
  if (den == 0) return base;
  return base + static_cast<std::int64_t>(static_cast<Wide>(edgeDistance) * num / den);
}

template <class T, class Cut>
bool Clip(const PixelClip& clip, T& x1, T& y1, T& x2, T& y2, Cut cut) {
  if (clip.IsEmpty()) return false;
  int code1 = OutCode(clip, x1, y1);
  int code2 = OutCode(clip, x2, y2);
  for (int round = 0; round < kMaxRounds; ++round) {
    if ((code1 | code2) == 0) return true;
    if ((code1 & code2) != 0) return false;
    const bool first = code1 != 0;
    T& x = first ? x1 : x2;
    T& y = first ? y1 : y2;
    const int code = first ? code1 : code2;
    const T dx = x2 - x1;
    const T dy = y2 - y1;
    // The moved point takes the values of the current end points (x1, y1 as the base).
    const T bx = x1;
    const T by = y1;
    if (code & 1) {
      x = cut(bx, T(clip.bottom) - by, dx, dy);
      y = clip.bottom;
    } else if (code & 2) {
      x = cut(bx, T(clip.top) - by, dx, dy);
      y = clip.top;
    } else if (code & 4) {
      y = cut(by, T(clip.right) - bx, dy, dx);
      x = clip.right;
    } else {
      y = cut(by, T(clip.left) - bx, dy, dx);
      x = clip.left;
    }
    (first ? code1 : code2) = OutCode(clip, x, y);
  }
  return false;
}

}  // namespace

bool ClipSegment(const PixelClip& clip, std::int64_t& x1, std::int64_t& y1, std::int64_t& x2, std::int64_t& y2) {
  // Ends are int coordinates plus an int origin; within +-2^62 no difference can overflow.
  constexpr std::int64_t kFar = std::int64_t{1} << 62;
  for (std::int64_t* v : {&x1, &y1, &x2, &y2}) {
    if (*v > kFar || *v < -kFar) return false;
  }
  if (!Clip(clip, x1, y1, x2, y2, &Along)) return false;
  return clip.Contains(x1, y1) && clip.Contains(x2, y2);
}

bool ClipSegment(const PixelClip& clip, double& x1, double& y1, double& x2, double& y2) {
  return Clip(clip, x1, y1, x2, y2,
              [](double base, double distance, double num, double den) { return base + distance * num / den; });
}

}  // namespace Orvel::Graphics::Raster

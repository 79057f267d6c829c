#include "graphics/raster/RasterClip.h"

#include <initializer_list>

namespace Orvel::Graphics::Raster {

namespace {

// A point moves onto an edge at most once per bit; more rounds mean rounding went astray.
constexpr int kMaxRounds = 8;

// a * b / c truncated toward zero, the product exact (|a * b| < 2^127); the quotient fits 64 bits.
#if defined(__SIZEOF_INT128__)
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  return static_cast<std::int64_t>(static_cast<__int128>(a) * b / c);
}
#else
// 32-bit targets have no 128-bit integer: the product is kept in two halves and divided bit by bit.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  const auto magnitude = [](std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  };
  const bool negative = ((a < 0) != (b < 0)) != (c < 0);
  const std::uint64_t ua = magnitude(a);
  const std::uint64_t ub = magnitude(b);
  const std::uint64_t uc = magnitude(c);
  const std::uint64_t a0 = ua & 0xffffffffu, a1 = ua >> 32, b0 = ub & 0xffffffffu, b1 = ub >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  const std::uint64_t lo = (p00 & 0xffffffffu) | (mid << 32);
  const std::uint64_t hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
  std::uint64_t q = 0;
  std::uint64_t r = 0;
  for (int bit = 127; bit >= 0; --bit) {
    const bool carry = (r >> 63) != 0;
    r = (r << 1) | (((bit >= 64 ? hi >> (bit - 64) : lo >> bit)) & 1u);
    q <<= 1;
    if (carry || r >= uc) {
      r -= uc;
      q |= 1u;
    }
  }
  return negative ? static_cast<std::int64_t>(std::uint64_t{0} - q) : static_cast<std::int64_t>(q);
}
#endif

std::int64_t Along(std::int64_t base, std::int64_t edgeDistance, std::int64_t num, std::int64_t den) {
  // The quotient lies between the segment's ends. A segment that crosses an edge is never parallel to it, so
  // den is not 0; the guard keeps that true whatever the caller.
  if (den == 0) return base;
  return base + MulDiv(edgeDistance, num, den);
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

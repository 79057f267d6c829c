#pragma once
// Graphics internals: cairo keeps device coordinates in 24.8 fixed point, so beyond about
// +-8 million pixels they wrap round and land on the target. Extreme rectangles and segments from
// skins or layouts are cut to the clip first, which lies on the target; what remains is small.
#include <cairo.h>

#include <algorithm>

namespace Orvel::Graphics::CairoBounds {

struct Box {
  double left;
  double top;
  double right;
  double bottom;
};

// The clip's bounds in user space, widened by margin.
inline Box ClipBox(cairo_t* cairo, double margin = 0.0) {
  Box box{};
  cairo_clip_extents(cairo, &box.left, &box.top, &box.right, &box.bottom);
  return {box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

// (x, y, w, h) cut to the box; false when nothing remains.
inline bool CutRectangle(const Box& box, double& x, double& y, double& w, double& h) {
  const double left = std::max(x, box.left);
  const double top = std::max(y, box.top);
  const double right = std::min(x + w, box.right);
  const double bottom = std::min(y + h, box.bottom);
  if (!(right > left && bottom > top)) return false;
  x = left;
  y = top;
  w = right - left;
  h = bottom - top;
  return true;
}

// The part of the segment inside the box (Liang-Barsky); false when none is.
inline bool CutSegment(const Box& box, double& x1, double& y1, double& x2, double& y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - box.left, box.right - x1, y1 - box.top, box.bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double ox = x1;
  const double oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

// A user-space point whose device position cairo can still hold exactly.
inline bool IsNearTarget(cairo_t* cairo, double x, double y) {
  constexpr double kLimit = 4194304.0;  // 2^22, half the fixed-point range
  cairo_user_to_device(cairo, &x, &y);
  return x > -kLimit && x < kLimit && y > -kLimit && y < kLimit;
}

}  // namespace Orvel::Graphics::CairoBounds

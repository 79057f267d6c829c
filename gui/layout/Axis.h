#pragma once
// Rows and columns are one arrangement with the axes exchanged: "main" runs along the arranging
// axis, "cross" across it.
#include <cstdint>

#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DSize.h"
#include "gui/layout/CLayoutOptions.h"

namespace Orvel::Layout::Axis {

inline int Main(const Core::C2DSize& s, bool h) {
  return h ? s.width : s.height;
}
inline int Cross(const Core::C2DSize& s, bool h) {
  return h ? s.height : s.width;
}
inline int Main(const Core::C2DPoint& p, bool h) {
  return h ? p.x : p.y;
}
inline int Cross(const Core::C2DPoint& p, bool h) {
  return h ? p.y : p.x;
}
inline Core::C2DSize MakeSize(std::int64_t main, std::int64_t cross, bool h) {
  const int m = Core::Geometry::ClampToInt(main);
  const int c = Core::Geometry::ClampToInt(cross);
  return h ? Core::C2DSize(m, c) : Core::C2DSize(c, m);
}
inline Core::C2DPoint MakePoint(std::int64_t main, std::int64_t cross, bool h) {
  const int m = Core::Geometry::ClampToInt(main);
  const int c = Core::Geometry::ClampToInt(cross);
  return h ? Core::C2DPoint(m, c) : Core::C2DPoint(c, m);
}
inline bool MainPosSet(const CLayoutOptions& o, bool h) {
  return h ? o.IsHPositionSet() : o.IsVPositionSet();
}
inline bool CrossPosSet(const CLayoutOptions& o, bool h) {
  return h ? o.IsVPositionSet() : o.IsHPositionSet();
}
inline int MainPos(const CLayoutOptions& o, bool h) {
  return h ? o.GetHPosition() : o.GetVPosition();
}
inline int CrossPos(const CLayoutOptions& o, bool h) {
  return h ? o.GetVPosition() : o.GetHPosition();
}
// 0: start, 1: centre, 2: end, for the alignment across the arranging axis.
inline int CrossAlign(const CLayoutOptions& o, bool h) {
  return h ? static_cast<int>(o.GetVAlign()) : static_cast<int>(o.GetHAlign());
}
inline float MainRatio(const CLayoutOptions& o, bool h) {
  return h ? o.GetWidth() : o.GetHeight();
}

// Where a child of extent `size` starts in `room` beginning at `start`, with margins `margin`
// on both ends; other alignments leave the coordinate at 0.
inline std::int64_t Align(int align, std::int64_t start, std::int64_t room, std::int64_t size, std::int64_t margin) {
  switch (align) {
    case 0:
      return start + margin;
    case 1:
      return start + (room - size) / 2;
    case 2:
      return start + room - size - margin;
    default:
      return 0;
  }
}

}  // namespace Orvel::Layout::Axis

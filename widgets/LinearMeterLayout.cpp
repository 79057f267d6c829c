/*
 * Computes the geometry of a linear slider or meter from its layout alone, without stored state.
 * The functions that need both centres and margins first build a CResolvedLayout, add in 64 bits
 * and clamp the result. The track's origin, the thumb's position and the full size rest on the
 * same overhang rules, so a change to one must be carried to the others. A vertical track has its
 * maximum at the top, which swaps the margins and mirrors the position.
 */
#include "widgets/LinearMeterLayout.h"

#include <algorithm>
#include <cstdint>

namespace Orvel::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DSize;
using Core::Geometry::ClampToInt;

namespace {

// The layout with both centres resolved, every quantity widened.
struct CResolvedLayout {
  explicit CResolvedLayout(const CLinearMeterLayout& layout)
      : width(layout.track.width),
        height(layout.track.height),
        thumbWidth(layout.thumb.width),
        thumbHeight(layout.thumb.height),
        tx(ResolveLinearMeterCenter(layout.trackCenter.x, layout.track.width)),
        ty(ResolveLinearMeterCenter(layout.trackCenter.y, layout.track.height)),
        cx(ResolveLinearMeterCenter(layout.thumbCenter.x, layout.thumb.width)),
        cy(ResolveLinearMeterCenter(layout.thumbCenter.y, layout.thumb.height)),
        before(layout.marginBefore),
        after(layout.marginAfter),
        horizontal(layout.horizontal) {}

  // The thumb's overhang before the track's start (left or top) and after its end, along the axis.
  std::int64_t LeadingOverhang() const {
    // With the thumb's centre at 10 and a margin of 4, the thumb starts 6 pixels before the track
    // at position 0. An empty thumb has no overhang.
    if (horizontal) return thumbWidth == 0 ? 0 : std::max<std::int64_t>(0, cx - before);
    return thumbHeight == 0 ? 0 : std::max<std::int64_t>(0, cy - after);
  }
  std::int64_t TrailingOverhang() const {
    if (horizontal) return thumbWidth == 0 ? 0 : std::max<std::int64_t>(0, thumbWidth - 1 - cx - after);
    return thumbHeight == 0 ? 0 : std::max<std::int64_t>(0, thumbHeight - 1 - cy - before);
  }
  // Across the axis: how far the thumb reaches beyond the track's near side.
  std::int64_t CrossOrigin() const {
    return horizontal ? std::max<std::int64_t>(0, cy - ty) : std::max<std::int64_t>(0, cx - tx);
  }

  std::int64_t width, height, thumbWidth, thumbHeight, tx, ty, cx, cy, before, after;
  bool horizontal;
};

// trunc(float(travel) * fraction + 0.5) with the travel never negative.
std::int64_t ThumbOffset(std::int64_t travel, float fraction) {
  if (travel < 0) travel = 0;
  // Adding 0.5 before the cut rounds to the nearest pixel: a travel of 91 at 0.5 gives 45.5 and
  // then 46.
  return static_cast<std::int64_t>(static_cast<double>(static_cast<float>(travel) * fraction) + 0.5);
}

float LimitedPosition(float position) {
  // NaN fails every comparison, so the negated test sends it to 0 as well.
  if (!(position > 0.0f)) return 0.0f;
  return position < 1.0f ? position : 1.0f;
}

}  // namespace

int ResolveLinearMeterCenter(int center, int size) {
  // A size of 20 gives 9 and 21 gives 10; size 0 gives 0, because -1 / 2 truncates towards zero.
  return center == -1 ? ClampToInt((std::int64_t{size} - 1) / 2) : center;
}

C2DPoint LinearMeterTrackOrigin(const CLinearMeterLayout& layout) {
  const CResolvedLayout r(layout);
  const std::int64_t along = r.LeadingOverhang();
  const std::int64_t across = r.CrossOrigin();
  return r.horizontal ? C2DPoint(ClampToInt(along), ClampToInt(across))
                      : C2DPoint(ClampToInt(across), ClampToInt(along));
}

C2DPoint LinearMeterThumbPosition(const CLinearMeterLayout& layout, float position) {
  const CResolvedLayout r(layout);
  const C2DPoint origin = LinearMeterTrackOrigin(layout);
  const float p = LimitedPosition(position);
  if (r.horizontal) {
    // The travel counts steps between pixels, one fewer than the active length: a track of 100
    // with margins of 4 has 92 active pixels and 91 steps.
    const std::int64_t offset = ThumbOffset(r.width - r.before - r.after - 1, p);
    return C2DPoint(ClampToInt(origin.x + r.before + offset - r.cx), ClampToInt(origin.y + r.ty - r.cy));
  }
  // y grows downwards, so position 1 gives offset 0, right after the margin at the top.
  const std::int64_t offset = ThumbOffset(r.height - r.after - r.before - 1, 1.0f - p);
  return C2DPoint(ClampToInt(origin.x + r.tx - r.cx), ClampToInt(origin.y + r.after + offset - r.cy));
}

C2DSize LinearMeterFullSize(const CLinearMeterLayout& layout) {
  const CResolvedLayout r(layout);
  // A track of 100 with margins of 4 and a thumb of 21 centred at 10 overhangs by 6 at each end,
  // which makes 112.
  const std::int64_t along = (r.horizontal ? r.width : r.height) + r.LeadingOverhang() + r.TrailingOverhang();
  // The two centres lie on one line, so the larger reach on each side counts: a track 10 high
  // centred at 4 and a thumb 20 high centred at 9 need 11 + 9 = 20.
  const std::int64_t across = r.horizontal ? std::max(r.height - r.ty, r.thumbHeight - r.cy) + std::max(r.ty, r.cy)
                                           : std::max(r.width - r.tx, r.thumbWidth - r.cx) + std::max(r.tx, r.cx);
  return r.horizontal ? C2DSize(ClampToInt(along), ClampToInt(across)) : C2DSize(ClampToInt(across), ClampToInt(along));
}

int LinearMeterTrackLength(const CLinearMeterLayout& layout, const C2DSize& full) {
  const CResolvedLayout r(layout);
  const std::int64_t length =
      std::int64_t{r.horizontal ? full.width : full.height} - r.LeadingOverhang() - r.TrailingOverhang();
  return length < 0 ? 0 : ClampToInt(length);
}

int LinearMeterActiveLength(const CLinearMeterLayout& layout) {
  const CResolvedLayout r(layout);
  // Not limited to 0: a track of 6 with margins of 4 gives -2, so check it before dividing.
  return ClampToInt((r.horizontal ? r.width : r.height) - r.before - r.after);
}

double LinearMeterClickPosition(const CLinearMeterLayout& layout, const C2DPoint& point) {
  const CResolvedLayout r(layout);
  const C2DPoint origin = LinearMeterTrackOrigin(layout);
  const std::int64_t length = (r.horizontal ? r.width : r.height) - r.before - r.after;
  if (length < 1) return 0.0;
  // With an origin of 6, a margin of 4 and 92 active pixels, x = 56 gives 46 / 92 = 0.5. A click
  // before the margin's end gives a negative value.
  if (r.horizontal) return static_cast<double>(point.x - r.before - origin.x) / static_cast<double>(length);
  return 1.0 - static_cast<double>(point.y - r.after - origin.y) / static_cast<double>(length);
}

}  // namespace Orvel::DataModel::GUIWidgets

/*
 * Draws the track and the thumb and asks for redraws of the areas that a change touches. The
 * viewer's position and reversal are copied into the track, and the thumb's place is computed from
 * the track and the layout whenever it is needed, so there is no stored place to keep up to date.
 * Both viewer events lead to OnPositionChanged, while a change of widget state arrives through
 * SelectImage. Drawing and hit testing use the same origins, which keeps the picture and the
 * pointer's targets together.
 */
#include "widgets/TGUISkinParamLinearMeterGraphics.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/region/CRectRegion.h"
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Core::Geometry::ClampToInt;

namespace {

// Subtracts in 64 bits, so points far apart are clamped instead of overflowing. The point (30, 12)
// with the origin (6, 5) becomes (24, 7).
C2DPoint Relative(const C2DPoint& point, const C2DPoint& origin) {
  return C2DPoint(ClampToInt(std::int64_t{point.x} - origin.x), ClampToInt(std::int64_t{point.y} - origin.y));
}

// The rectangle that two equal-sized rectangles make together, when they make one: the same columns with rows
// that overlap or touch, or the same rows with such columns.
std::optional<C2DRectangle> ExactUnion(const C2DRectangle& a, const C2DRectangle& b) {
  if (a.IsEmpty() || b.IsEmpty() || a.GetSize() != b.GetSize()) return std::nullopt;
  // Bottom edges are exclusive, so equality means the rectangles touch. A thumb 10 high that moves
  // from y = 20 to 26 gives one rectangle 16 high; a move to 35 leaves a gap and gives none.
  if (a.x == b.x && a.y <= b.GetBottom() && b.y <= a.GetBottom()) {
    const int top = std::min(a.y, b.y);
    return C2DRectangle(a.x, top, a.width, ClampToInt(std::max(a.GetBottom(), b.GetBottom()) - top));
  }
  if (a.y == b.y && a.x <= b.GetRight() && b.x <= a.GetRight()) {
    const int left = std::min(a.x, b.x);
    return C2DRectangle(left, a.y, ClampToInt(std::max(a.GetRight(), b.GetRight()) - left), a.height);
  }
  return std::nullopt;
}

}  // namespace

CLinearMeterGraphicsBase::CLinearMeterGraphicsBase(const Controls::IParamViewer* viewer, int imagesCount)
    : mViewer(viewer) {
  mTrack.GetFirstCatalog().SetImagesCount(imagesCount);
  mTrack.GetSecondCatalog().SetImagesCount(imagesCount);
  mThumb.GetCatalog().SetImagesCount(imagesCount);
  // One command serves both events because OnPositionChanged reads the position and the reversal
  // together. The call below takes over the values the viewer already has.
  mViewer->GetPositionChangedEvent().AddListener(&mPositionCommand);
  mViewer->GetReverseChangedEvent().AddListener(&mPositionCommand);
  OnPositionChanged();
}

CLinearMeterGraphicsBase::~CLinearMeterGraphicsBase() {
  // The viewer outlives this drawer, so it must not keep a pointer to a command that is about to
  // be destroyed.
  mViewer->GetPositionChangedEvent().RemoveAllListener(&mPositionCommand);
  mViewer->GetReverseChangedEvent().RemoveAllListener(&mPositionCommand);
}

CLinearMeterLayout CLinearMeterGraphicsBase::GetLayout() const {
  CLinearMeterLayout layout;
  layout.track = mTrack.GetSize();
  // The largest image, not the one shown, so the geometry stays the same when another state's
  // image is picked.
  layout.thumb = mThumb.GetMaxImageSize();
  layout.trackCenter = mTrackCenter;
  layout.thumbCenter = mThumbCenter;
  layout.marginBefore = mTrack.GetMarginBefore();
  layout.marginAfter = mTrack.GetMarginAfter();
  layout.horizontal = mTrack.IsHorizontal();
  return layout;
}

C2DPoint CLinearMeterGraphicsBase::GetTrackOrigin() const {
  return LinearMeterTrackOrigin(GetLayout());
}

C2DPoint CLinearMeterGraphicsBase::GetThumbPosition() const {
  return LinearMeterThumbPosition(GetLayout(), mTrack.GetPosition());
}

C2DRectangle CLinearMeterGraphicsBase::GetTrackRect() const {
  return C2DRectangle(GetTrackOrigin(), mTrack.GetSize());
}

C2DRectangle CLinearMeterGraphicsBase::GetThumbRect() const {
  return C2DRectangle(GetThumbPosition(), mThumb.GetMaxImageSize());
}

void CLinearMeterGraphicsBase::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  const C2DPoint origin = GetTrackOrigin();
  std::optional<Graphics::CRegionCopy> trackRegion;
  if (region != nullptr) {
    // The region arrives in this drawer's coordinates, while the track draws from its own corner.
    // A copy is shifted back by the origin, which leaves the caller's region as it was.
    trackRegion.emplace(*region);
    C2DPoint back = origin;
    back.Negate();
    (*trackRegion)->Offset(back);
  }
  surface.SaveState();
  surface.Translate(origin);
  mTrack.Draw(surface, trackRegion ? trackRegion->get() : nullptr);
  surface.RestoreState();
  // The state was restored first, so this translation starts from the widget's corner and does not
  // add to the track's. The thumb is drawn last and lies over the track.
  surface.SaveState();
  surface.Translate(GetThumbPosition());
  mThumb.Draw(surface, nullptr);
  surface.RestoreState();
}

bool CLinearMeterGraphicsBase::HitTest(const C2DPoint& point) {
  return mTrack.HitTest(Relative(point, GetTrackOrigin())) || HitsThumb(point);
}

bool CLinearMeterGraphicsBase::HitsThumb(const C2DPoint& point) {
  return mThumb.HitTest(Relative(point, GetThumbPosition()));
}

bool CLinearMeterGraphicsBase::IsTransparent() const {
  const C2DSize size = GetSize();
  const C2DSize track = mTrack.GetSize();
  return mTrack.IsTransparent() || size.width > track.width || size.height > track.height;
}

void CLinearMeterGraphicsBase::SetSize(const C2DSize& size) {
  C2DGraphicsBase::SetSize(size);
  const CLinearMeterLayout layout = GetLayout();
  // The overhangs depend on the thumb, its centre and the margins but not on the track's length,
  // so the old length in the layout does not matter. With 6 pixels of overhang at each end, a
  // widget of 112 gives a track of 100.
  const int length = LinearMeterTrackLength(layout, GetSize());
  const C2DSize track = mTrack.GetSize();
  mTrack.SetSize(layout.horizontal ? C2DSize(length, track.height) : C2DSize(track.width, length));
}

void CLinearMeterGraphicsBase::OnPositionChanged() {
  // Must be read before the track takes the new position, since the thumb's rectangle is computed
  // from it.
  const C2DRectangle thumbBefore = GetThumbRect();
  double position = mViewer->GetPosition();
  if (!(position > 0.0)) position = 0.0;
  if (position > 1.0) position = 1.0;
  const float before = mTrack.GetPosition();
  const bool reversed = mTrack.IsReverse();
  mTrack.SetPosition(static_cast<float>(position));
  mTrack.SetReverse(mViewer->IsReverse());
  // A held peak that stays on its pixel row asks for no redraw of its thumb.
  const C2DRectangle thumbAfter = GetThumbRect();
  // A meter without a thumb asks for nothing here; one that moves by less than its length asks once for the
  // rectangle both places make.
  if ((thumbAfter != thumbBefore || reversed != mTrack.IsReverse()) &&
      !(thumbBefore.IsEmpty() && thumbAfter.IsEmpty())) {
    if (const std::optional<C2DRectangle> both = ExactUnion(thumbBefore, thumbAfter)) {
      GetAreaChangedEvent().Notify(*both);
    } else {
      // Places that do not join are announced separately, so the space between them is not
      // included.
      GetAreaChangedEvent().Notify(thumbBefore);
      GetAreaChangedEvent().Notify(thumbAfter);
    }
  }
  // A level meter moves by a few pixels a frame: only those are drawn again.
  if (reversed != mTrack.IsReverse()) {
    // A reversal moves the fill to the other end, so the whole track is announced and the
    // comparison of old and new positions is skipped.
    GetAreaChangedEvent().Notify(GetTrackRect());
    return;
  }
  const C2DRectangle changed = mTrack.GetChangedPart(before, mTrack.GetPosition());
  if (changed.IsEmpty()) return;
  const C2DPoint origin = GetTrackOrigin();
  // The changed part is in the track's coordinates: x = 40 with an origin of 6 is announced at 46.
  GetAreaChangedEvent().Notify(C2DRectangle(C2DPoint(changed.x + origin.x, changed.y + origin.y), changed.GetSize()));
}

void CLinearMeterGraphicsBase::SelectImage(int index) {
  mTrack.SetImageIndex(index);
  mThumb.SetImageIndex(index);
  // The thumb's rectangle has the size of its largest image, so one notice covers the old picture
  // and the new one.
  GetAreaChangedEvent().Notify(GetThumbRect());
  GetAreaChangedEvent().Notify(GetTrackRect());
}

C2DSize ComputeLinearMeterSize(const CLinearMeterGraphicsBase& graphics) {
  // Uses the track's present size, so a call after SetSize measures the resized track.
  return LinearMeterFullSize(graphics.GetLayout());
}

}  // namespace Orvel::DataModel::GUIWidgets

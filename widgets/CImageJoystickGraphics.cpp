/*
 * Draws a joystick handle where two parameters put it and reports the areas to repaint when it
 * moves. Changes of either parameter or of the size lead to OnPositionChanged, which notifies the
 * old and the new rectangle and then stores the new corner in mHandlePosition; Draw and HitTest
 * work from that stored corner. A state change repaints without moving the handle. The handle's
 * extent is taken from the normal image, whichever state is showing.
 */
#include "widgets/CImageJoystickGraphics.h"

#include <algorithm>
#include <cmath>

#include "graphics/drawers/ImageDrawers.h"
#include "graphics/region/ISimple2DRegion.h"

namespace Orvel::DataModel::GUIWidgets {

namespace {

// Pixels along an axis for a position: trunc(length × position + 0.5), with NaN at 0 and the product held
// inside what an int takes.
int Along(int length, double position) {
  // The negated comparison also catches NaN, for which every ordered comparison is false.
  if (!(position >= 0.0)) position = 0.0;
  if (position > 1.0) position = 1.0;
  // Adding a half before truncation rounds to the nearest pixel: length 101 at 0.5 gives 50.5 +
  // 0.5 = 51. Margins wider than the area make the length negative, and the result with it: -20 at
  // 1.0 gives -19.
  const double pixels = std::trunc(length * position + 0.5);
  return static_cast<int>(std::clamp(pixels, -1e9, 1e9));
}

}  // namespace

CImageJoystickGraphics::CImageJoystickGraphics(const PushableWidget::IConstStateValue* state, Controls::IParamViewer* x,
                                               Controls::IParamViewer* y)
    : mImages(PushableWidget::kStatesCount), mState(state), mX(x), mY(y) {
  mX->GetPositionChangedEvent().AddListener(&mPositionCommand);
  mY->GetPositionChangedEvent().AddListener(&mPositionCommand);
  GetSizeChangedEvent().AddListener(&mPositionCommand);
  mState->GetValueChangedEvent().AddListener(&mStateCommand);
  // Stored without a notification, so that the first move already has a proper old rectangle to
  // repaint.
  mHandlePosition = ComputeHandlePosition();
}

CImageJoystickGraphics::~CImageJoystickGraphics() {
  // The commands are members of this object, while the parameters and the state outlive it; they
  // must not keep pointers to them.
  mX->GetPositionChangedEvent().RemoveAllListener(&mPositionCommand);
  mY->GetPositionChangedEvent().RemoveAllListener(&mPositionCommand);
  GetSizeChangedEvent().RemoveAllListener(&mPositionCommand);
  mState->GetValueChangedEvent().RemoveAllListener(&mStateCommand);
}

int CImageJoystickGraphics::StateIndex() const {
  return static_cast<int>(mState->GetValue());
}

Core::C2DRectangle CImageJoystickGraphics::GetHandleRectangle() const {
  return {mHandlePosition, mImages.GetImageSize(PushableWidget::kStateNormal)};
}

Core::C2DPoint CImageJoystickGraphics::ComputeHandlePosition() const {
  const Core::C2DSize size = GetSize();
  const Core::C2DSize handle = mImages.GetImageSize(PushableWidget::kStateNormal);
  const int hx = mHandleCenter.x == -1 ? handle.width / 2 : mHandleCenter.x;
  const int hy = mHandleCenter.y == -1 ? handle.height / 2 : mHandleCenter.y;
  // The hotspot, not the corner, lands on the position, and the travel is the size less both
  // margins. Width 200, margin 10, position 0.25 and a hotspot at 16 give 10 + 45 - 16 = 39.
  const int x = mMarginX + Along(size.width - 2 * mMarginX, mX->GetPosition()) - hx;
  // Pixels grow downwards but the y position grows upwards, hence the 1.0 minus.
  const int y = mMarginY + Along(size.height - 2 * mMarginY, 1.0 - mY->GetPosition()) - hy;
  return {x, y};
}

void CImageJoystickGraphics::OnPositionChanged() {
  const Core::C2DPoint position = ComputeHandlePosition();
  const Core::C2DSize handle = mImages.GetImageSize(PushableWidget::kStateNormal);
  // The old place is repainted to remove the handle, the new one to show it. The stored corner may
  // be replaced only afterwards, as it is the sole record of the old place.
  GetAreaChangedEvent().Notify(Core::C2DRectangle(mHandlePosition, handle));
  GetAreaChangedEvent().Notify(Core::C2DRectangle(position, handle));
  mHandlePosition = position;
}

void CImageJoystickGraphics::OnStateChanged() {
  NotifyRedraw();
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  Core::C2DRectangle rect = GetHandleRectangle();
  if (region != nullptr) rect = rect.Intersect(region->GetBounds());
  if (rect.IsEmpty()) return;
  // The visible piece in the image's own pixels: a handle at x 39 clipped to begin at x 50 is read
  // from column 11.
  const Core::C2DRectangle source(rect.x - mHandlePosition.x, rect.y - mHandlePosition.y, rect.width, rect.height);
  mImages.Draw(StateIndex(), surface, source, rect.GetOrigin());
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point) {
  // A state without a picture is hit where the normal handle is.
  return mImages.HitTest(mImages.GetHitIndex(StateIndex(), PushableWidget::kStateNormal), point, mHandlePosition,
                         Graphics::kHitThreshold);
}

void CImageJoystickGraphics::SetImage(int state, const Graphics::ISharedImage* image,
                                      const Graphics::ISharedBitmap* mask) {
  mImages.SetImage(state, image, mask);
  // The normal image gives the handle its size and hotspot.
  OnPositionChanged();
  NotifyRedraw();
}

void CImageJoystickGraphics::SetAlphaImage(int state, const Graphics::ISharedImage* image,
                                           const Graphics::ISharedBitmap* mask, int alpha) {
  mImages.SetAlphaImage(state, image, mask, alpha);
  // A new normal image can shift the corner through its size, so the position is recomputed once
  // the image is in.
  OnPositionChanged();
  NotifyRedraw();
}

void CImageJoystickGraphics::SetMarginX(int margin) {
  if (margin == mMarginX) return;
  mMarginX = margin;
  // Listeners run before the handle moves: GetHandlePosition still gives them the old corner,
  // ComputeHandlePosition the one for the new margin.
  mMarginsChanged.Notify();
  OnPositionChanged();
  NotifyRedraw();
}

void CImageJoystickGraphics::SetMarginY(int margin) {
  if (margin == mMarginY) return;
  mMarginY = margin;
  mMarginsChanged.Notify();
  OnPositionChanged();
  NotifyRedraw();
}

}  // namespace Orvel::DataModel::GUIWidgets

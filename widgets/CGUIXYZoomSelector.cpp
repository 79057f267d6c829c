/*
 * Turns a left-button drag into zoom and offset values for two axes. The press stores the start
 * point and opens gestures on four controls, dragging only redraws the outline, and the release
 * limits the end point, computes the values in ApplySelection and closes the gestures. The mouse
 * control keeps the drag state and reaches the parameters and the outline through the selector,
 * which owns them all. Resets use the same capture and release pair, so they too are complete
 * edits for the host.
 */
#include "widgets/CGUIXYZoomSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/surface/IDrawSurface.h"

namespace Orvel::DataModel::GUIWidgets {

namespace {

// int() of a pixel bound, held where an int reaches (a far zoom position puts it anywhere).
int PixelBound(double value) {
  // std::clamp would hand NaN through, and casting NaN to int is undefined. The 1e9 limits fit a
  // 32-bit int.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

int ClampCoordinate(int value, int low, int high) {
  // The lower bound first: a range turned over keeps the upper one.
  value = std::max(value, low);
  return std::min(value, high);
}

}  // namespace

Core::C2DRectangle RectangleFromCorners(const Core::C2DPoint& a, const Core::C2DPoint& b) {
  const std::int64_t left = std::min(a.x, b.x);
  const std::int64_t top = std::min(a.y, b.y);
  // Computed in 64 bits because the distance between two far corners can exceed an int. The 1
  // counts both end pixels: x = 10 and x = 4 give left 4 and width 7.
  const std::int64_t width = std::int64_t{std::max(a.x, b.x)} - left + 1;
  const std::int64_t height = std::int64_t{std::max(a.y, b.y)} - top + 1;
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::min<std::int64_t>(width, INT32_MAX)),
          static_cast<int>(std::min<std::int64_t>(height, INT32_MAX))};
}

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics() {
  mRectangle.GetAreaChangedEvent().Subscribe(&mAreaForwarder);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics() {
  // mAreaForwarder is destroyed before mRectangle, so the event must let go of it here.
  mRectangle.GetAreaChangedEvent().Unsubscribe(&mAreaForwarder);
}

void CGUIXYZoomSelectorGraphics::OnRectangleArea(const Core::C2DRectangle& area) {
  // The outline draws at the selection's place: its own areas move there with it.
  GetAreaChangedEvent().Notify(Core::C2DRectangle(area.x + mOrigin.x, area.y + mOrigin.y, area.width, area.height));
}

void CGUIXYZoomSelectorGraphics::SetRectangle(const Core::C2DRectangle& rectangle) {
  const Core::C2DSize size(std::max(rectangle.width, 0), std::max(rectangle.height, 0));
  const Core::C2DPoint origin = rectangle.GetOrigin();
  if (origin == mOrigin && size == mRectangle.GetSize()) return;
  // Read before mOrigin changes, otherwise the area the outline leaves would not be reported for
  // repainting.
  const Core::C2DRectangle old = GetRectangle();
  mOrigin = origin;
  if (size != mRectangle.GetSize()) mRectangle.SetSize(size);
  GetAreaChangedEvent().Notify(old);
  GetAreaChangedEvent().Notify(GetRectangle());
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  surface.SaveState();
  surface.Translate(Core::C2DVector(mOrigin.x, mOrigin.y));
  mRectangle.Draw(surface, nullptr);
  surface.RestoreState();
}

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* next, CGUIXYZoomSelector* selector)
    : CMouseCoordinatesMouseControl(next, &selector->GetSelectorGraphics(), &selector->GetXControl(),
                                    &selector->GetYControl()),
      mSelector(selector) {}

void CGUIXYZoomSelectorMouseControl::CaptureZoom() {
  mSelector->GetXZoomControl().BeginCapture();
  mSelector->GetYZoomControl().BeginCapture();
  mSelector->GetXOffsetControl().BeginCapture();
  mSelector->GetYOffsetControl().BeginCapture();
}

void CGUIXYZoomSelectorMouseControl::ReleaseZoom() {
  mSelector->GetXZoomControl().EndCapture();
  mSelector->GetYZoomControl().EndCapture();
  mSelector->GetXOffsetControl().EndCapture();
  mSelector->GetYOffsetControl().EndCapture();
}

void CGUIXYZoomSelectorMouseControl::ResetZoom() {
  mSelector->GetXZoomControl().ResetToDefault();
  mSelector->GetYZoomControl().ResetToDefault();
  mSelector->GetXOffsetControl().ResetToDefault();
  mSelector->GetYOffsetControl().ResetToDefault();
}

// A reset click is a whole gesture by itself and leaves mSelecting false, so the matching button
// release neither applies a selection nor ends a capture again.
void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  if (event.IsModifierDown(mResetModifier)) {
    CaptureZoom();
    ResetZoom();
    ReleaseZoom();
  } else {
    mSelecting = true;
    mStart = event.GetPosition();
    mSelector->GetSelectorGraphics().SetRectangle(RectangleFromCorners(mStart, mStart));
    CaptureZoom();
  }
  CMouseCoordinatesMouseControl::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  // Unclamped while dragging: the outline follows the pointer beyond the pad.
  if (mSelecting) mSelector->GetSelectorGraphics().SetRectangle(RectangleFromCorners(mStart, event.GetPosition()));
  // Passed to the base as a move, not a drag.
  CMouseCoordinatesMouseControl::OnMouseMove(event);
}

// Expects a pad wider and higher than 1 pixel, which OnLeftButtonUp checks, since the code divides
// by w - 1 and h - 1. The zoom grows by pad size over selection size: 200 pixels over a selection
// of 50 gives a factor of 4. A selection one pixel wide or high keeps that axis's zoom and can
// only move its offset.
void CGUIXYZoomSelectorMouseControl::ApplySelection(const Core::C2DRectangle& selection) {
  const Core::C2DSize size = GetSizeSource()->GetSize();
  const double w = size.width;
  const double h = size.height;
  const Controls::CParamControl& xView = mSelector->GetXControl();
  const Controls::CParamControl& yView = mSelector->GetYControl();
  const double zx = xView.GetZoom();
  const double px = xView.GetZoomPosition();
  const double zy = yView.GetZoom();
  const double py = yView.GetZoomPosition();
  const double xL = selection.x;
  const double xR = xL + selection.width;
  const double yT = selection.y;
  const double yB = yT + selection.height;
  const double kx = xR - xL > 1 ? w / (xR - xL) : 1.0;
  const double ky = yB - yT > 1 ? h / (yB - yT) : 1.0;

  Objects::ICaptureParam& xZoom = mSelector->GetXZoomControl().GetControlledParam();
  Objects::ICaptureParam& yZoom = mSelector->GetYZoomControl().GetControlledParam();
  xZoom.SetValue(zx * kx);
  yZoom.SetValue(zy * ky);
  // Read back because the parameter may hold another value than the one written, and the offset
  // must suit the zoom in effect. A zoom of exactly 1 is skipped below, as the offset formula
  // divides by zoom - 1.
  const double zxNew = xZoom.GetValue();
  const double zyNew = yZoom.GetValue();
  // A zoom parameter that reads back no number, or an offset that comes out as none, writes no offset.
  if (zxNew != 1 && std::isfinite(zxNew)) {
    // The selection's centre is converted from the current view to a fraction of the full range,
    // then the offset is solved that puts this fraction at the middle of the new view. With w =
    // 51, zoom 1, selection x = 4 and width 17, the centre is 12.5 / 50 = 0.25 and the new zoom 3,
    // so the offset is (0.25 * 3 - 0.5) / 2 = 0.125.
    const double offset = ((((zx - 1) * px + ((xL + xR) * 0.5) / (w - 1)) / zx) * zxNew - 0.5) / (zxNew - 1);
    if (std::isfinite(offset)) mSelector->GetXOffsetControl().GetControlledParam().SetValue(offset);
  }
  if (zyNew != 1 && std::isfinite(zyNew)) {
    // Same as for x, but pixels count downwards while the axis runs upwards, hence 1 minus the
    // centre: a centre a quarter of the way down stands for 0.75.
    const double offset = ((((zy - 1) * py + (1 - ((yT + yB) * 0.5) / (h - 1))) / zy) * zyNew - 0.5) / (zyNew - 1);
    if (std::isfinite(offset)) mSelector->GetYOffsetControl().GetControlledParam().SetValue(offset);
  }
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  if (!mSelecting) {
    CMouseCoordinatesMouseControl::OnLeftButtonUp(event);
    return;
  }
  mSelecting = false;
  const Core::C2DSize size = GetSizeSource()->GetSize();
  // A smaller pad gives no usable scale; nothing is applied, but the gestures below still end.
  if (size.width > 1 && size.height > 1) {
    const double w1 = size.width - 1;
    const double h1 = size.height - 1;
    const Controls::CParamControl& xView = mSelector->GetXControl();
    const Controls::CParamControl& yView = mSelector->GetYControl();
    const double zx = xView.GetZoom();
    const double px = xView.GetZoomPosition();
    const double zy = yView.GetZoom();
    const double py = yView.GetZoomPosition();
    // The end point stays on the pixels the axes' full ranges take in the current view.
    Core::C2DPoint end = event.GetPosition();
    // The full range starts at w1 * (1 - zx) * px and is w1 * zx long. With w1 = 200, zoom 0.5 and
    // position 0.5 it covers pixels 50 to 150, and an end point at 180 is moved to 150. The y line
    // mirrors the position with 1 - py.
    end.x = ClampCoordinate(end.x, PixelBound(w1 * (1 - zx) * px + 0.5), PixelBound(w1 * ((1 - zx) * px + zx) + 0.5));
    end.y = ClampCoordinate(end.y, PixelBound(h1 * (1 - zy) * (1 - py) + 0.5),
                            PixelBound(h1 * ((1 - zy) * (1 - py) + zy) + 0.5));
    const Core::C2DRectangle selection = RectangleFromCorners(mStart, end);
    mSelector->GetSelectorGraphics().SetRectangle(selection);
    ApplySelection(selection);
  }
  // Comes after ApplySelection so that the new values fall inside the gestures opened by the
  // press.
  ReleaseZoom();
  // An empty rectangle at the pointer removes the outline, and SetRectangle reports the old area
  // for repainting.
  mSelector->GetSelectorGraphics().SetRectangle(Core::C2DRectangle(event.GetPosition(), Core::C2DSize()));
  CMouseCoordinatesMouseControl::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent&) {
  // Only opens the gestures; the values go back to their defaults on release, just before the
  // gestures end.
  CaptureZoom();
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent&) {
  ResetZoom();
  ReleaseZoom();
}

// mMouseControl is declared last because its constructor takes the addresses of the x and y
// controls and the graphics from this object.
CGUIXYZoomSelector::CGUIXYZoomSelector(Objects::ICaptureParam& x, Objects::ICaptureParam& y,
                                       Objects::ICaptureParam& xZoom, Objects::ICaptureParam& xOffset,
                                       Objects::ICaptureParam& yZoom, Objects::ICaptureParam& yOffset)
    : mXControl(x),
      mYControl(y),
      mXZoomControl(xZoom),
      mYZoomControl(yZoom),
      mXOffsetControl(xOffset),
      mYOffsetControl(yOffset),
      mMouseControl(CLightWidget::GetMouseTarget(), this) {
  ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector() {
  DisconnectGraphics();
  // The host must see the end of the gestures it saw begin.
  mXZoomControl.EndCapture();
  mYZoomControl.EndCapture();
  mXOffsetControl.EndCapture();
  mYOffsetControl.EndCapture();
}

}  // namespace Orvel::DataModel::GUIWidgets

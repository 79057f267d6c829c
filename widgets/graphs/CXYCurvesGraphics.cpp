/*
 * Samples two curves at the same evenly spaced positions and joins their values into screen
 * points. Draw sets the pen and picks float or integer points, and Plot collects them in the
 * matching reused buffer and hands them to the surface as dots or polylines. Changes to the curves
 * or settings ask for a redraw, while zoom and size changes only announce new extra pixels.
 */
#include "widgets/graphs/CXYCurvesGraphics.h"

#include <algorithm>
#include <cmath>

#include "graphics/surface/IDrawSurface.h"

namespace Orvel::DataModel::GUIWidgets {

CXYCurvesGraphics::CXYCurvesGraphics(const Controls::ICurveViewer& first, const Controls::ICurveViewer& second)
    : mFirst(first),
      mSecond(second),
      mExtraPixelsCommand(this, &CXYCurvesGraphics::OnExtraPixels),
      mAreaCommand(this, &CXYCurvesGraphics::OnChanged) {
  mFirst.GetZoomChangedEvent().AddListener(&mExtraPixelsCommand);
  mSecond.GetZoomChangedEvent().AddListener(&mExtraPixelsCommand);
  GetSizeChangedEvent().AddListener(&mExtraPixelsCommand);
  mFirst.GetChangedEvent().AddListener(&mAreaCommand);
  mSecond.GetChangedEvent().AddListener(&mAreaCommand);
}

// Both viewers outlive the drawer, so its member commands must be taken off their events here.
CXYCurvesGraphics::~CXYCurvesGraphics() {
  mFirst.GetZoomChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
  mSecond.GetZoomChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
  GetSizeChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
  mFirst.GetChangedEvent().RemoveAllListener(&mAreaCommand);
  mSecond.GetChangedEvent().RemoveAllListener(&mAreaCommand);
}

void CXYCurvesGraphics::SetColor(const Graphics::CRGBColor& color) {
  if (color == mColor) return;
  mColor = color;
  NotifyRedraw();
}

void CXYCurvesGraphics::SetPenStyle(int style) {
  if (style == mPenStyle) return;
  mPenStyle = style;
  NotifyRedraw();
}

void CXYCurvesGraphics::SetGraphStyle(int style) {
  if (style == mGraphStyle) return;
  mGraphStyle = style;
  NotifyRedraw();
}

void CXYCurvesGraphics::SetAntiAlias(bool on) {
  if (on == mAntiAlias) return;
  mAntiAlias = on;
  NotifyRedraw();
}

void CXYCurvesGraphics::SetPositionsCount(int count) {
  // Only the upper end is held; a count of 1 or less is stored as it is and stops Draw.
  count = std::min(count, kMaxPositionsCount);
  if (count == mPositionsCount) return;
  mPositionsCount = count;
  NotifyRedraw();
}

double CXYCurvesGraphics::GetXExtraPixels() const {
  // The first curve's values run horizontally, so its y zoom is what stretches the width.
  return (mFirst.GetYConfig().GetZoom() - 1.0) * GetSize().width;
}

double CXYCurvesGraphics::GetYExtraPixels() const {
  return (mSecond.GetYConfig().GetZoom() - 1.0) * GetSize().height;
}

template <class Point, class MakePoint>
void CXYCurvesGraphics::Plot(Graphics::IDrawSurface& surface, std::vector<Point>& points, MakePoint makePoint) {
  const int n = mPositionsCount;
  const bool curve = mGraphStyle == kCurve;
  points.clear();
  points.reserve(static_cast<std::size_t>(n));
  std::size_t runStart = 0;
  // Ends the current run of neighbouring finite points. A run of one point has no segment and is
  // not drawn as a curve; in dot style this only moves runStart.
  auto flush = [&] {
    if (curve && points.size() - runStart >= 2) {
      surface.DrawPolyline(points.data() + runStart, static_cast<int>(points.size() - runStart));
    }
    runStart = points.size();
  };
  // Draw guarantees n of at least 2, so this never divides by zero; n = 5 samples t at 0, 0.25,
  // 0.5, 0.75 and 1.
  const double step = 1.0 / (n - 1);
  double t = 0.0;
  for (int i = 0; i < n; ++i, t += step) {
    const double p1 = mFirst.GetCurvePosition(false, t);
    const double p2 = mSecond.GetCurvePosition(false, t);
    if (!std::isfinite(p1) || !std::isfinite(p2)) {
      // Flushing here leaves a gap, where a single polyline would bridge the undefined stretch.
      flush();
      continue;
    }
    points.push_back(makePoint(p1, p2));
  }
  if (curve) {
    // The last run has no gap after it to flush it.
    flush();
  } else if (!points.empty()) {
    surface.DrawPoints(points.data(), static_cast<int>(points.size()));
  }
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* /*region*/) {
  if (mPositionsCount <= 1) return;
  const Core::C2DSize size = GetSize();
  const int w = size.width;
  const int h = size.height;
  surface.SaveState();
  surface.SetTextBackgroundTransparent(true);
  surface.SetPenColor(mColor);
  surface.SetPenStyle(mPenStyle);
  if (mAntiAlias) {
    // The clamp comes before the narrowing to float, so far-off positions stay within the pixel
    // limit.
    Plot(surface, mRealPoints, [&](double p1, double p2) {
      return Core::C2DFloatPoint(static_cast<float>(GraphLimits::Clamp(p1 * (w - 1))),
                                 static_cast<float>(h - GraphLimits::Clamp(p2 * (h - 1)) - 1));
    });
  } else {
    Plot(surface, mIntPoints, [&](double p1, double p2) {
      // The y axis is flipped: with h = 101, p2 = 0.25 gives row 75.
      return Core::C2DPoint(GraphLimits::Round(p1 * (w - 1)), (h - 1) - GraphLimits::Round(p2 * (h - 1)));
    });
  }
  surface.RestoreState();
}

}  // namespace Orvel::DataModel::GUIWidgets

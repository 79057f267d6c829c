#include "widgets/graphs/CCurveGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "graphics/surface/IDrawSurface.h"
#include "widgets/graphs/CurveCoordinates.h"
#include "widgets/graphs/GraphLimits.h"

namespace Orvel::DataModel::GUIWidgets {

namespace {

// Where along the curve's x axis (x of a horizontal graph, y of a vertical one) the surface's clip lets anything
// show, widened by a margin no pen reaches across.
struct AlongRange {
  double low = 0.0;
  double high = 0.0;
  bool vertical = false;
  template <class Point>
  double Along(const Point& p) const {
    return vertical ? p.y : p.x;
  }
  bool Outside(double along) const { return along < low || along > high; }
};

AlongRange VisibleAlong(const Graphics::IDrawSurface& surface, bool vertical) {
  constexpr double kMargin = 2.0;
  const Core::C2DRectangle clip = surface.GetClipRect();
  AlongRange range;
  range.vertical = vertical;
  range.low = static_cast<double>(vertical ? clip.y : clip.x) - kMargin;
  range.high = static_cast<double>(vertical ? clip.GetBottom() : clip.GetRight()) + kMargin;
  return range;
}

// The rows (columns of a vertical graph) a new curve changes, as one band across the whole drawer: the bands of
// curves drawn over each other share their columns and join into one, and one paint of a band costs less than
// several of its parts.
class CChangedBand {
 public:
  explicit CChangedBand(int across) : mAcross(across) {}
  // A pen's path between across low and high (pixel coordinates, low <= high).
  void Add(double low, double high) {
    mLow = std::min(mLow, low);
    mHigh = std::max(mHigh, high);
  }
  // The band within reach of every path added, inside 0 ... across - 1; false for none.
  bool Get(int& first, int& count) const {
    // How far a pen's pixels lie from its path, anti-aliasing and rounding included.
    constexpr double kReach = 2.0;
    const double low = std::floor(mLow - kReach);
    const double high = std::ceil(mHigh + kReach);
    if (!(high >= 0.0 && low <= mAcross - 1.0)) return false;
    first = low < 0.0 ? 0 : static_cast<int>(low);
    const int last = high > mAcross - 1.0 ? mAcross - 1 : static_cast<int>(high);
    count = last - first + 1;
    return true;
  }

 private:
  const int mAcross;
  double mLow = std::numeric_limits<double>::infinity();
  double mHigh = -std::numeric_limits<double>::infinity();
};

}  // namespace

CCurveGraphics::CCurveGraphics(const Controls::ICurveViewer& viewer)
    : mViewer(viewer),
      mExtraPixelsCommand(this, &CCurveGraphics::OnExtraPixels),
      mAreaCommand(this, &CCurveGraphics::OnChanged),
      mConfigCommand(this, &CCurveGraphics::OnConfigChanged) {
  mViewer.GetZoomChangedEvent().AddListener(&mExtraPixelsCommand);
  mViewer.GetConfigChangedEvent().AddListener(&mConfigCommand);
  GetSizeChangedEvent().AddListener(&mExtraPixelsCommand);
  mViewer.GetChangedEvent().AddListener(&mAreaCommand);
}

CCurveGraphics::~CCurveGraphics() {
  mViewer.GetZoomChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
  mViewer.GetConfigChangedEvent().RemoveAllListener(&mConfigCommand);
  GetSizeChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
  mViewer.GetChangedEvent().RemoveAllListener(&mAreaCommand);
}

void CCurveGraphics::SetColor(const Graphics::CRGBColor& color) {
  if (color == mColor) return;
  mColor = color;
  ForgetDrawn();
  NotifyRedraw();
}

void CCurveGraphics::SetPenStyle(int style) {
  if (style == mPenStyle) return;
  mPenStyle = style;
  ForgetDrawn();
  NotifyRedraw();
}

void CCurveGraphics::SetGraphStyle(int style) {
  if (style == mGraphStyle) return;
  mGraphStyle = style;
  ForgetAll();
  NotifyRedraw();
}

void CCurveGraphics::SetAntiAlias(bool on) {
  if (on == mAntiAlias) return;
  mAntiAlias = on;
  // Both modes' lines share one recording: the other mode's line must not be written from it.
  ForgetRecording();
  ForgetAll();
  NotifyRedraw();
}

void CCurveGraphics::ForgetRecording() {
  mRecording.Clear();
  mRecordingTried = false;
  mRecordingWrites = 0;
  mPathDraws = 0;
}

void CCurveGraphics::SetSampleRate(float rate) {
  // A NaN rate is stored once, not on every call.
  if (rate == mSampleRate || (std::isnan(rate) && std::isnan(mSampleRate))) return;
  mSampleRate = rate;
  ForgetAll();
  NotifyRedraw();
}

double CCurveGraphics::GetXExtraPixels() const {
  return (mViewer.GetXConfig().GetZoom() - 1.0) * GetSize().width;
}

double CCurveGraphics::GetYExtraPixels() const {
  return (mViewer.GetYConfig().GetZoom() - 1.0) * GetSize().height;
}

CCurveGraphics::Sampling CCurveGraphics::GetSampling(int width, int height) const {
  const bool vertical = mViewer.IsVertical();
  const int extent = vertical ? height : width;
  Sampling sampling;
  // Along a single pixel there is no x position to sample.
  if (extent < 2) return sampling;
  const double steps = mViewer.GetXConfig().GetVisibleStepsCount();
  if (steps == -1) {
    double rate = mSampleRate;
    if (!(rate > 0)) return sampling;
    if (extent * rate > GraphLimits::kMaxSamples) rate = static_cast<double>(GraphLimits::kMaxSamples) / extent;
    sampling.count = GraphLimits::Count(extent * rate + 0.5, GraphLimits::kMaxSamples);
    sampling.spacing = 1.0 / rate;
  } else {
    sampling.count = GraphLimits::Count(steps, GraphLimits::kMaxSamples);
    if (sampling.count < 2 || width < 2 || height < 2) return {};
    sampling.spacing = (extent - 1.0) / (sampling.count - 1);
  }
  if (sampling.count < 2 || !(sampling.spacing > 0)) return {};
  return sampling;
}

void CCurveGraphics::TakePositions(const Sampling& sampling, int extent) const {
  if (mPositionsHeld) return;
  if (mXValues.empty()) {
    // The x positions first, as the draw steps along (the same sums, so the same doubles), then their values.
    const double last = extent - 1.0;
    double c = 0.0;
    if (mGraphStyle == kBarGraph) {
      for (int i = 0; c < extent && i < GraphLimits::kMaxSamples; ++i, c += sampling.spacing) {
        const double along = mAntiAlias ? static_cast<double>(static_cast<float>(c)) : GraphLimits::Round(c);
        mXValues.push_back(along / last);
      }
    } else {
      double end = 0.0;
      for (int i = 0; i < sampling.count; ++i, c += sampling.spacing) {
        mXValues.push_back(c / last);
        end = c;
      }
      if (end + 1e-6 < last) mXValues.push_back(1.0);
    }
    const Controls::CParamViewerConfig& x = mViewer.GetXConfig();
    for (double& value : mXValues) value = x.PositionToValue(value);
  }
  mPositions.resize(mXValues.size());
  mViewer.GetYPositionsAtValues(false, mXValues.data(), mPositions.data(), mXValues.size());
  mPositionsHeld = true;
  ++mPositionsTaken;
}

void CCurveGraphics::TakeCoordinates(int across, bool flip) {
  // A bar not drawn is one at the base, so that a bar that vanishes differs from a drawn one by its coordinate alone.
  double none = std::numeric_limits<double>::quiet_NaN();
  if (mGraphStyle == kBarGraph) {
    const double base = mViewer.GetYConfig().GetDefaultPosition(false);
    if (!std::isnan(base)) none = BarEnd(CurveCoordinate(base, across, flip, mAntiAlias), across);
  }
  const bool sameNone = none == mCoordinatesNone || (std::isnan(none) && std::isnan(mCoordinatesNone));
  if (mCoordinatesTaken == mPositionsTaken && mCoordinatesAcross == across && mCoordinatesFlip == flip && sameNone)
    return;
  mCoordinates.resize(mPositions.size());
  // A curve's far point sets the slope it shows, so only bars are held.
  if (mGraphStyle == kBarGraph)
    BarCoordinates(mPositions.data(), mCoordinates.data(), mPositions.size(), across, flip, mAntiAlias, none);
  else
    CurveCoordinates(mPositions.data(), mCoordinates.data(), mPositions.size(), across, flip, mAntiAlias, none);
  mCoordinatesTaken = mPositionsTaken;
  mCoordinatesAcross = across;
  mCoordinatesFlip = flip;
  mCoordinatesNone = none;
}

void CCurveGraphics::ForgetPositions(const Sampling& sampling, int width, int height) {
  const Core::C2DSize size(width, height);
  if (sampling.count == mPositionsSampling.count && sampling.spacing == mPositionsSampling.spacing &&
      size == mPositionsSize)
    return;
  ForgetAll();
  mPositionsSampling = sampling;
  mPositionsSize = size;
}

bool CCurveGraphics::NotifyChangedParts() {
  // Changes that keep asking for paint without a draw coming are not sampled ahead: the widget is hidden or its
  // window covered. A curve that changes nothing that shows asks for nothing, so it counts for nothing here.
  constexpr int kMaxUndrawnChanges = 2;
  if (!mDrawnValid || mUndrawnChanges >= kMaxUndrawnChanges) return false;
  const Core::C2DSize size = GetSize();
  const Sampling sampling = GetSampling(size.width, size.height);
  if (sampling.count < 2 || sampling.count != mPositionsSampling.count ||
      sampling.spacing != mPositionsSampling.spacing || size != mPositionsSize)
    return false;
  const bool vertical = mViewer.IsVertical();
  const int extent = vertical ? size.height : size.width;
  const int across = vertical ? size.width : size.height;
  const bool flip = !vertical;
  CChangedBand band(across);
  // Taken as the draw takes them, so that the draw finds them all taken.
  TakePositions(sampling, extent);
  TakeCoordinates(across, flip);
  // A frame drawn like the last one (silence after silence) has nothing to show.
  if (mCoordinates.size() == mDrawnCoordinates.size() &&
      std::memcmp(mCoordinates.data(), mDrawnCoordinates.data(), mCoordinates.size() * sizeof(double)) == 0)
    return true;
  // Drawn under the same sampling and size, so one coordinate per bar or point in both.
  if (mCoordinates.size() != mDrawnCoordinates.size()) return false;
  CoordinateSpan span;
  if (mGraphStyle == kBarGraph) {
    // Without a base line nothing was drawn.
    if (std::isnan(mCoordinatesNone)) return false;
    span = ChangedBarsSpan(mCoordinates.data(), mDrawnCoordinates.data(), mCoordinates.size());
  } else {
    // The join to the far edge, when there is one, is the last point.
    span = ChangedSegmentsSpan(mCoordinates.data(), mDrawnCoordinates.data(), mCoordinates.size());
  }
  if (span.low <= span.high) band.Add(span.low, span.high);
  int from = 0;
  int count = 0;
  // Nothing that shows changed: no draw is due, so none is missed.
  if (!band.Get(from, count)) return true;
  // Most of the drawer changed: no need to find out less.
  if (count * 4 >= across * 3) return false;
  ++mUndrawnChanges;
  GetAreaChangedEvent().Notify(vertical ? Core::C2DRectangle(from, 0, count, extent)
                                        : Core::C2DRectangle(0, from, extent, count));
  return true;
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* /*region*/) {
  DrawAt(surface, nullptr);
}

bool CCurveGraphics::DrawFaded(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* /*region*/,
                               std::uint8_t alpha) {
  // A line's segments meet at every point: only bars, which the surface lays column by column.
  if (mGraphStyle != kBarGraph || !mAntiAlias) return false;
  return DrawAt(surface, &alpha);
}

bool CCurveGraphics::DrawAt(Graphics::IDrawSurface& surface, const std::uint8_t* fade) {
  const Core::C2DSize size = GetSize();
  const Sampling sampling = GetSampling(size.width, size.height);
  if (size.width < 1 || size.height < 1 || sampling.count < 2) {
    ForgetDrawn();
    return true;
  }
  ForgetPositions(sampling, size.width, size.height);
  // The flag outlives the surface's saved state: only a surface of the drawer's own (a layer) is told.
  if (fade == nullptr) surface.SetTextBackgroundTransparent(true);
  surface.SetPenColor(mColor);
  surface.SetPenStyle(mPenStyle);
  Drawn drawn = Drawn::kYes;
  if (mGraphStyle == kBarGraph) {
    drawn = DrawBars(surface, sampling, size.width, size.height, fade);
  } else {
    DrawCurve(surface, sampling, size.width, size.height);
  }
  if (drawn == Drawn::kRefused) return false;
  // Every position is taken whatever the clip, so this is what the screen shows once the damage is painted.
  if (drawn == Drawn::kNoBaseLine) {
    ForgetDrawn();
  } else if (!mDrawnValid || mUndrawnChanges > 0) {
    const bool vertical = mViewer.IsVertical();
    TakeCoordinates(vertical ? size.width : size.height, !vertical);
    mDrawnCoordinates = mCoordinates;
    mDrawnValid = true;
    mUndrawnChanges = 0;
  }
  return true;
}

CCurveGraphics::Drawn CCurveGraphics::DrawBars(Graphics::IDrawSurface& surface, const Sampling& sampling, int width,
                                               int height, const std::uint8_t* fade) {
  const bool vertical = mViewer.IsVertical();
  const int extent = vertical ? height : width;
  // The base line runs along the value axis' default; bars go across to the value.
  const int across = vertical ? width : height;
  const bool flip = !vertical;
  const double base = mViewer.GetYConfig().GetDefaultPosition(false);
  if (std::isnan(base)) return Drawn::kNoBaseLine;
  TakePositions(sampling, extent);
  TakeCoordinates(across, flip);
  // The base as the changed band sees it: an infinite one on a single pixel has none.
  const double baseAt = mCoordinatesNone;
  if (std::isnan(baseAt)) return Drawn::kNoBaseLine;
  const auto realBase = static_cast<float>(baseAt);
  const auto intBase = static_cast<int>(baseAt);
  // Handed to the surface in one call, which draws a row of equal lines far faster than one at a time.
  mRealEnds.clear();
  mIntEnds.clear();
  // Bars outside the clip are left out; their positions are taken all the same, for the redraws to come.
  const AlongRange visible = VisibleAlong(surface, vertical);
  double c = 0.0;
  for (int i = 0; c < extent && i < GraphLimits::kMaxSamples; ++i, c += sampling.spacing) {
    const auto index = static_cast<std::size_t>(i);
    if (mAntiAlias) {
      const auto t = static_cast<float>(c);
      const double v = CoordinateAt(index);
      if (std::isnan(v) || visible.Outside(t)) continue;
      const auto tip = static_cast<float>(v);
      if (tip == realBase) continue;
      if (vertical) {
        mRealEnds.emplace_back(realBase, t);
        mRealEnds.emplace_back(tip, t);
      } else {
        mRealEnds.emplace_back(t, realBase);
        mRealEnds.emplace_back(t, tip);
      }
    } else {
      const int t = GraphLimits::Round(c);
      const double v = CoordinateAt(index);
      if (std::isnan(v) || visible.Outside(t)) continue;
      const auto tip = static_cast<int>(v);
      if (tip == intBase) continue;
      if (vertical) {
        mIntEnds.emplace_back(intBase, t);
        mIntEnds.emplace_back(tip, t);
      } else {
        mIntEnds.emplace_back(t, intBase);
        mIntEnds.emplace_back(t, tip);
      }
    }
  }
  if (fade != nullptr) {
    if (!mIntEnds.empty() || !surface.DrawFadedLines(mRealEnds.data(), static_cast<int>(mRealEnds.size() / 2), *fade))
      return Drawn::kRefused;
    return Drawn::kYes;
  }
  if (!mRealEnds.empty()) surface.DrawLines(mRealEnds.data(), static_cast<int>(mRealEnds.size() / 2));
  if (!mIntEnds.empty()) surface.DrawLines(mIntEnds.data(), static_cast<int>(mIntEnds.size() / 2));
  return Drawn::kYes;
}

template <class Point, class MakePoint>
void CCurveGraphics::MakePath(Path<Point>& path, const Sampling& sampling, int extent, MakePoint makePoint) const {
  path.Clear();
  path.points.reserve(static_cast<std::size_t>(sampling.count));
  bool lastValid = false;
  double c = 0.0;
  double last = 0.0;
  for (int i = 0; i < sampling.count; ++i, c += sampling.spacing) {
    const double v = CoordinateAt(static_cast<std::size_t>(i));
    if (std::isnan(v)) {
      // A skipped sample ends the run before it.
      if (lastValid) path.runEnds.push_back(path.points.size());
      lastValid = false;
    } else {
      path.points.push_back(makePoint(c, v));
      lastValid = true;
    }
    last = c;
  }
  if (lastValid) path.runEnds.push_back(path.points.size());
  // A join to the far edge when the samples stop short of it (more than rounding error).
  if (last + 1e-6 < extent - 1 && lastValid) {
    const double v = CoordinateAt(static_cast<std::size_t>(sampling.count));
    if (!std::isnan(v)) {
      path.join = true;
      path.joinTo = makePoint(extent - 1.0, v);
    }
  }
}

template <class Point>
void CCurveGraphics::DrawPathLines(Graphics::IDrawSurface& surface, const Path<Point>& path, bool wholeRuns) const {
  const AlongRange visible = VisibleAlong(surface, mViewer.IsVertical());
  std::size_t runStart = 0;
  for (const std::size_t runEnd : path.runEnds) {
    std::size_t first = runStart;
    std::size_t end = runEnd;
    runStart = runEnd;
    if (!wholeRuns) {
      // Of a run, only the segments that reach into the clip along the x axis are drawn: one whose both ends lie
      // beyond one side of the clip draws nothing.
      while (end - first >= 2 && visible.Along(path.points[first + 1]) < visible.low) ++first;
      while (end - first >= 2 && visible.Along(path.points[end - 2]) > visible.high) --end;
    }
    if (end - first >= 2) surface.DrawPolyline(path.points.data() + first, static_cast<int>(end - first));
  }
  if (path.join) surface.DrawLine(path.points.back(), path.joinTo);
}

template <class Point>
void CCurveGraphics::DrawPath(Graphics::IDrawSurface& surface, Path<Point>& path, Path<Point>& lastPath, bool same) {
  if (!same && !(path == lastPath)) {
    std::swap(path, lastPath);
    mRecordAtDraw = mPathDraws == 1 || mPathDraws == 2 ? 3 : 2;
    ForgetRecording();
    mPathDraws = 1;
    DrawPathLines(surface, lastPath, false);
    return;
  }
  if (mPathDraws < 3) ++mPathDraws;
  if (mRecording.IsUsable() && surface.DrawRecording(mRecording)) {
    ++mRecordingWrites;
    return;
  }
  // A recording is made once per line, and again only after one that served a later draw (the surface moved or
  // grew), so that draws on two surfaces by turns do not record every time.
  if (mPathDraws >= mRecordAtDraw && (!mRecordingTried || mRecordingWrites > 0) && surface.BeginRecording(mRecording)) {
    mRecordingTried = true;
    mRecordingWrites = 0;
    DrawPathLines(surface, lastPath, true);
    surface.EndRecording();
    if (surface.DrawRecording(mRecording)) return;
  }
  DrawPathLines(surface, lastPath, false);
}

void CCurveGraphics::DrawCurve(Graphics::IDrawSurface& surface, const Sampling& sampling, int width, int height) {
  const bool vertical = mViewer.IsVertical();
  const int extent = vertical ? height : width;
  const int across = vertical ? width : height;
  const bool flip = !vertical;
  TakePositions(sampling, extent);
  TakeCoordinates(across, flip);
  // The same coordinates on the same drawing give the line the last draw drew: it is not made and compared again
  // (a response curve under a moving spectrum).
  const PathKey key{mCoordinatesTaken, sampling.count, sampling.spacing, extent, across, vertical, mAntiAlias};
  const bool same = key == mLastPathKey;
  mLastPathKey = key;
  if (mAntiAlias) {
    if (!same) {
      MakePath(mRealPath, sampling, extent, [&](double c, double v) {
        const float along = static_cast<float>(c);
        const auto value = static_cast<float>(v);
        return vertical ? Core::C2DFloatPoint(value, along) : Core::C2DFloatPoint(along, value);
      });
    }
    DrawPath(surface, mRealPath, mLastRealPath, same);
  } else {
    if (!same) {
      MakePath(mIntPath, sampling, extent, [&](double c, double v) {
        const int along = GraphLimits::Round(c);
        const auto value = static_cast<int>(v);
        return vertical ? Core::C2DPoint(value, along) : Core::C2DPoint(along, value);
      });
    }
    DrawPath(surface, mIntPath, mLastIntPath, same);
  }
}

bool CCurveGraphics::HitTest(const Core::C2DPoint& point) {
  const Core::C2DSize size = GetSize();
  if (size.width < 2 || size.height < 2) return false;
  const double v = mViewer.GetCurvePosition(false, point.x / (size.width - 1.0));
  if (std::isnan(v)) return false;
  const int yc = GraphLimits::Round((1.0 - v) * (size.height - 1));
  if (mGraphStyle != kBarGraph) return yc - 2 <= point.y && point.y < yc + 2;
  const double base = mViewer.GetYConfig().GetDefaultPosition(false);
  if (std::isnan(base)) return false;
  const int b = GraphLimits::Round((1.0 - base) * (size.height - 1));
  return b > point.y ? point.y >= yc : point.y <= yc;
}

}  // namespace Orvel::DataModel::GUIWidgets

/*
 * Draws a grid over two axes by walking outward from each axis' default position, first toward its
 * end, then toward its start, one visible step at a time. Draw saves the surface state, runs the
 * vertical pass, then the horizontal one, and adds the vertical origin line last. Within a pass
 * both directions share one line count, so a dense axis that reaches the limit loses lines on the
 * start side first. A config change asks for a redraw, while zoom and size changes are passed on
 * through the extra pixels event.
 */
#include "widgets/graphs/CGridGraphics.h"

#include <cmath>

#include "graphics/surface/IDrawSurface.h"
#include "widgets/graphs/GraphLimits.h"

namespace Orvel::DataModel::GUIWidgets {

namespace {

// The lines of one axis in one draw, up to the per-axis limit. Lines run across the drawer: a line at pixel v runs
// from (v, 0) to (v, across) when vertical, from (0, v) to (across, v) when horizontal.
class CGridAxisLines {
 public:
  CGridAxisLines(Graphics::IDrawSurface& surface, bool vertical, int across)
      : mSurface(surface), mVertical(vertical), mAcross(across) {}

  bool HasRoom() const { return mDrawn < GraphLimits::kMaxLinesPerAxis; }
  // Lines past the limit are dropped here; callers test HasRoom as well so that their loops end.
  void Line(int v) {
    if (!HasRoom()) return;
    ++mDrawn;
    if (mVertical) {
      mSurface.DrawLine(Core::C2DPoint(v, 0), Core::C2DPoint(v, mAcross));
    } else {
      mSurface.DrawLine(Core::C2DPoint(0, v), Core::C2DPoint(mAcross, v));
    }
  }

 private:
  Graphics::IDrawSurface& mSurface;
  bool mVertical;
  int mAcross;
  int mDrawn = 0;
};

// The visible positions of an axis: its visible steps, or one per pixel of the extent on a continuous axis.
double GridPositionsCount(const Controls::CParamViewerConfig& config, int extent) {
  const double count = config.GetVisibleStepsCount();
  // A count of -1 marks a continuous axis: an extent of 200 pixels then has 200 positions, one
  // pixel apart.
  return count == -1 ? extent : count;
}

// The offset in pixels of subdivision line i (1 … S) within a cell of d positions over an extent of pixels.
int GridSubdivOffset(int i, double d, int subdivs, int extent) {
  return GraphLimits::Round((i * d / (static_cast<double>(subdivs) + 1.0)) * (extent - 1));
}

}  // namespace

CGridGraphics::CGridGraphics(const Controls::CParamViewerConfig& xConfig, const Controls::CParamViewerConfig& yConfig)
    : mXConfig(xConfig),
      mYConfig(yConfig),
      mExtraPixelsCommand(this, &CGridGraphics::OnExtraPixels),
      mAreaCommand(this, &CGridGraphics::OnChanged) {
  mXConfig.GetChangedEvent().AddListener(&mAreaCommand);
  mYConfig.GetChangedEvent().AddListener(&mAreaCommand);
  GetSizeChangedEvent().AddListener(&mExtraPixelsCommand);
  mXConfig.GetZoomChangedEvent().AddListener(&mExtraPixelsCommand);
  mYConfig.GetZoomChangedEvent().AddListener(&mExtraPixelsCommand);
}

// The commands are members, so they must leave the configs, which outlive the drawer, before they
// are destroyed.
CGridGraphics::~CGridGraphics() {
  mXConfig.GetChangedEvent().RemoveAllListener(&mAreaCommand);
  mYConfig.GetChangedEvent().RemoveAllListener(&mAreaCommand);
  GetSizeChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
  mXConfig.GetZoomChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
  mYConfig.GetZoomChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
}

// An equal value returns early, so setting the same value again costs no redraw.
#define ORVEL_GRID_SETTER(Name, Type, member) \
  void CGridGraphics::Name(Type value) {      \
    if (value == member) return;              \
    member = value;                           \
    NotifyRedraw();                           \
  }
ORVEL_GRID_SETTER(SetXLinesVisible, bool, mXLinesVisible)
ORVEL_GRID_SETTER(SetYLinesVisible, bool, mYLinesVisible)
ORVEL_GRID_SETTER(SetColor, const Graphics::CRGBColor&, mColor)
ORVEL_GRID_SETTER(SetPenStyle, int, mPenStyle)
ORVEL_GRID_SETTER(SetOriginColor, const Graphics::CRGBColor&, mOriginColor)
ORVEL_GRID_SETTER(SetOriginPenStyle, int, mOriginPenStyle)
ORVEL_GRID_SETTER(SetSubdivColor, const Graphics::CRGBColor&, mSubdivColor)
ORVEL_GRID_SETTER(SetSubdivPenStyle, int, mSubdivPenStyle)
ORVEL_GRID_SETTER(SetXSubdivCount, int, mXSubdivCount)
ORVEL_GRID_SETTER(SetYSubdivCount, int, mYSubdivCount)
#undef ORVEL_GRID_SETTER

double CGridGraphics::GetXExtraPixels() const {
  // A zoom of 2.5 on a width of 200 gives 300; a zoom of 1 gives 0.
  return (mXConfig.GetZoom() - 1.0) * GetSize().width;
}

double CGridGraphics::GetYExtraPixels() const {
  return (mYConfig.GetZoom() - 1.0) * GetSize().height;
}

void CGridGraphics::UsePen(Graphics::IDrawSurface& surface, const Graphics::CRGBColor& color, int style) const {
  surface.SetPenColor(color);
  surface.SetPenStyle(style);
}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* /*region*/) {
  const Core::C2DSize size = GetSize();
  // Returning before SaveState keeps the save and restore calls paired.
  if (size.width < 1 || size.height < 1) return;
  surface.SaveState();
  surface.SetTextBackgroundTransparent(true);
  DrawVerticalLines(surface, size.width, size.height);
  DrawHorizontalLines(surface, size.width, size.height);
  const double o = mXConfig.GetDefaultPosition(false);
  // One visible position is enough for the origin line, whereas the main lines need two.
  if (mXLinesVisible && GridPositionsCount(mXConfig, size.width) > 0 && std::isfinite(o)) {
    UsePen(surface, mOriginColor, mOriginPenStyle);
    // A fresh counter lets the origin line appear even when the vertical pass has used up its
    // limit.
    CGridAxisLines(surface, true, size.height).Line(GraphLimits::Round((size.width - 1) * o));
  }
  surface.RestoreState();
}

void CGridGraphics::DrawVerticalLines(Graphics::IDrawSurface& surface, int width, int height) {
  const double count = GridPositionsCount(mXConfig, width);
  const double o = mXConfig.GetDefaultPosition(false);
  // Written as !(count > 1) so that a NaN count is refused too; a count of 1 would divide by zero
  // below.
  if (!mXLinesVisible || !(count > 1) || !std::isfinite(o)) return;
  const double d = 1.0 / (count - 1);
  const int subdivs = mXSubdivCount > 0 ? mXSubdivCount : 0;
  auto at = [width](double p) { return GraphLimits::Round(p * (width - 1)); };
  CGridAxisLines lines(surface, true, height);
  // Draws one main line and the subdivisions between it and its neighbour nearer the origin; sign
  // points back to that neighbour. The main line comes last, so it covers a subdivision rounded
  // onto the same pixel.
  auto cell = [&](int x, int sign) {
    if (subdivs > 0) UsePen(surface, mSubdivColor, mSubdivPenStyle);
    for (int i = 1; i <= subdivs && lines.HasRoom(); ++i) lines.Line(x + sign * GridSubdivOffset(i, d, subdivs, width));
    UsePen(surface, mColor, mPenStyle);
    lines.Line(x);
  };
  // The first main line past the edge is not drawn, but its subdivisions may still fall inside.
  // With width 101, d = 0.1 and origin 0.55, the walk stops at pixel 105, and a single
  // subdivision, 5 pixels back, is drawn at 100.
  auto partial = [&](int x, int sign) {
    if (subdivs > 0) UsePen(surface, mSubdivColor, mSubdivPenStyle);
    for (int i = 1; i <= subdivs && lines.HasRoom(); ++i) {
      const int v = x + sign * GridSubdivOffset(i, d, subdivs, width);
      if (sign < 0 ? v < width : v >= 0) lines.Line(v);
    }
  };
  double p = o + d;
  // On a drawer one pixel wide every position maps to pixel 0, so only the line limit ends this
  // loop.
  for (; at(p) < width && lines.HasRoom(); p += d) cell(at(p), -1);
  if (lines.HasRoom()) partial(at(p), -1);
  p = o - d;
  for (; at(p) >= 0 && lines.HasRoom(); p -= d) cell(at(p), 1);
  if (lines.HasRoom()) partial(at(p), 1);
}

void CGridGraphics::DrawHorizontalLines(Graphics::IDrawSurface& surface, int width, int height) {
  const double count = GridPositionsCount(mYConfig, height);
  const double o = mYConfig.GetDefaultPosition(false);
  if (!mYLinesVisible || !(count > 1) || !std::isfinite(o)) return;
  const double d = 1.0 / (count - 1);
  const int subdivs = mYSubdivCount > 0 ? mYSubdivCount : 0;
  // Pixels count downward while positions count upward: with height 101, position 0.25 lands on
  // row 75.
  auto at = [height](double p) { return (height - 1) - GraphLimits::Round(p * (height - 1)); };
  CGridAxisLines lines(surface, false, width);
  UsePen(surface, mOriginColor, mOriginPenStyle);
  // The origin line goes first here and takes one line of the limit, so it is kept on a dense
  // axis.
  lines.Line(at(o));
  // As in the vertical pass, but with the signs reversed: lines above the origin find their inner
  // neighbour at a larger y.
  auto cell = [&](int y, int sign) {
    if (subdivs > 0) UsePen(surface, mSubdivColor, mSubdivPenStyle);
    for (int i = 1; i <= subdivs && lines.HasRoom(); ++i) {
      lines.Line(y + sign * GridSubdivOffset(i, d, subdivs, height));
    }
    UsePen(surface, mColor, mPenStyle);
    lines.Line(y);
  };
  auto partial = [&](int y, int sign) {
    if (subdivs > 0) UsePen(surface, mSubdivColor, mSubdivPenStyle);
    for (int i = 1; i <= subdivs && lines.HasRoom(); ++i) {
      const int v = y + sign * GridSubdivOffset(i, d, subdivs, height);
      // Only the edge just crossed is tested: the top when walking up, the bottom when walking
      // down.
      if (sign > 0 ? v >= 0 : v < height) lines.Line(v);
    }
  };
  double p = o + d;
  for (; at(p) >= 0 && lines.HasRoom(); p += d) cell(at(p), 1);
  if (lines.HasRoom()) partial(at(p), 1);
  // Restarts from the origin, not from where the upward walk ended, and spends what is left of the
  // limit.
  p = o - d;
  for (; at(p) < height && lines.HasRoom(); p -= d) cell(at(p), -1);
  if (lines.HasRoom()) partial(at(p), -1);
}

}  // namespace Orvel::DataModel::GUIWidgets

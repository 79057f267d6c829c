#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/controls/ICurveViewer.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "graphics/raster/CLineRecording.h"

namespace Orvel::DataModel::GUIWidgets {

// Draws the curve of a viewer (not owned; it must outlive the drawer) as a line or as bars rising from the y
// axis' default value, with float (anti-aliased) or integer coordinates, horizontal or vertical. A continuous x
// axis is sampled at the sample rate per pixel, a stepped one at its visible steps; one draw takes at most
// GraphLimits::kMaxSamples samples (a larger rate is lowered to fit). Samples whose position is NaN are skipped
// and break the line. GUI thread.
class CCurveGraphics : public Graphics::C2DGraphicsBase {
 public:
  enum { kCurve = 0, kBarGraph = 1 };

  explicit CCurveGraphics(const Controls::ICurveViewer& viewer);
  ~CCurveGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  // Anti-aliased bars on whole pixel columns, where the surface can draw them so.
  bool DrawFaded(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region, std::uint8_t alpha) final;
  // Whether the point lies on the curve (within 2 pixels) or on a bar, in horizontal mapping; false for a side
  // below 2 pixels.
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override { return true; }

  void SetColor(const Graphics::CRGBColor& color);
  // Passed to the surface, which draws every style solid.
  void SetPenStyle(int style);
  void SetGraphStyle(int style);
  void SetAntiAlias(bool on);
  // Samples per pixel on a continuous x axis.
  void SetSampleRate(float rate);

  Graphics::CRGBColor GetColor() const { return mColor; }
  int GetPenStyle() const { return mPenStyle; }
  int GetGraphStyle() const { return mGraphStyle; }
  bool GetAntiAlias() const { return mAntiAlias; }
  bool IsAntiAlias() const { return mAntiAlias; }
  float GetSampleRate() const { return mSampleRate; }

  // (zoom - 1) × width or height: how far the zoomed curve reaches beyond the drawer.
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  Core::IEventProvider& GetExtraPixelsChangedEvent() { return mExtraPixelsEvent; }

 private:
  struct Sampling {
    int count = 0;
    double spacing = 0.0;
  };
  Sampling GetSampling(int width, int height) const;
  // Draw, or with fade DrawFaded: false when that refused, and nothing was drawn.
  bool DrawAt(Graphics::IDrawSurface& surface, const std::uint8_t* fade);
  enum class Drawn { kYes, kNoBaseLine, kRefused };
  Drawn DrawBars(Graphics::IDrawSurface& surface, const Sampling& sampling, int width, int height,
                 const std::uint8_t* fade);
  void DrawCurve(Graphics::IDrawSurface& surface, const Sampling& sampling, int width, int height);
  // The polylines of a line: runs of points between the skipped samples, and the join to the far edge.
  template <class Point>
  struct Path {
    std::vector<Point> points;
    // Where each run ends in points.
    std::vector<std::size_t> runEnds;
    bool join = false;
    Point joinTo;
    bool operator==(const Path&) const = default;
    void Clear() {
      points.clear();
      runEnds.clear();
      join = false;
    }
  };
  template <class Point, class MakePoint>
  void MakePath(Path<Point>& path, const Sampling& sampling, int extent, MakePoint makePoint) const;
  // A line drawn as the last draw drew it is written from a recording of its pixels where the surface can; the
  // recording is made at the second draw in a row of the same line, or at the third when the line before it was
  // drawn fewer than three times (a spectrum's frames: a frame drawn twice is rarely drawn a third time, and
  // recording costs about two draws). Same says that path was not made again: the line is lastPath.
  void ForgetRecording();
  template <class Point>
  void DrawPath(Graphics::IDrawSurface& surface, Path<Point>& path, Path<Point>& lastPath, bool same);
  template <class Point>
  void DrawPathLines(Graphics::IDrawSurface& surface, const Path<Point>& path, bool wholeRuns) const;
  void OnExtraPixels() {
    ForgetAll();
    mExtraPixelsEvent.Notify();
  }
  // The axes changed (the viewer's changed event follows): the x values of the positions are stale too.
  void OnConfigChanged() {
    mXValues.clear();
    ForgetDrawn();
  }
  void ForgetAll() {
    mPositions.clear();
    mPositionsHeld = false;
    mXValues.clear();
    ForgetDrawn();
  }
  void OnChanged() {
    // The storage stays for the next curve, which takes as many positions.
    mPositionsHeld = false;
    if (NotifyChangedParts()) return;
    ForgetDrawn();
    NotifyRedraw();
  }
  // The curve's position at each x position a draw takes, in its order (a line's join to the far edge last):
  // asked of the viewer in one call once per change of the curve, its axes or the drawing, and remembered for
  // the redraws between (a moving spectrum redraws the curves that lie over it). The x axis' value at each x
  // position is kept until the axes or the drawing change, so that a new curve (a spectrum frame) maps no x
  // position again.
  void TakePositions(const Sampling& sampling, int extent) const;
  void ForgetPositions(const Sampling& sampling, int width, int height);
  // A new curve over a drawing that stayed as it was asks to repaint only the pixels where its bars or line
  // differ from the last draw's (a spectrum frame mostly moves near its top); false when the whole drawer must
  // be painted (nothing drawn yet, the drawing changed, or draws stopped coming: nobody looks).
  bool NotifyChangedParts();
  // The pixel coordinate across the axis of each position, as the draw computes it (where nothing is drawn: NaN,
  // or the base's of bars), worked out once per positions taken.
  void TakeCoordinates(int across, bool flip);
  double CoordinateAt(std::size_t index) const {
    return index < mCoordinates.size() ? mCoordinates[index] : std::numeric_limits<double>::quiet_NaN();
  }
  void ForgetDrawn() { mDrawnValid = false; }

  const Controls::ICurveViewer& mViewer;
  Graphics::CRGBColor mColor;
  int mPenStyle = 0;
  int mGraphStyle = kCurve;
  float mSampleRate = 1.0f;
  bool mAntiAlias = false;
  Core::CEventProvider mExtraPixelsEvent;
  Core::TCommand<CCurveGraphics> mExtraPixelsCommand;
  Core::TCommand<CCurveGraphics> mAreaCommand;
  Core::TCommand<CCurveGraphics> mConfigCommand;
  mutable std::vector<double> mPositions;
  mutable bool mPositionsHeld = false;
  mutable std::vector<double> mXValues;
  // What the remembered positions were sampled for.
  Sampling mPositionsSampling;
  Core::C2DSize mPositionsSize;
  // How many times positions were taken, at which time the coordinates were, and for what.
  mutable std::uint64_t mPositionsTaken = 1;
  std::uint64_t mCoordinatesTaken = 0;
  int mCoordinatesAcross = 0;
  bool mCoordinatesFlip = false;
  // What stands for a position that draws nothing: NaN, or for bars the base's coordinate.
  double mCoordinatesNone = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> mCoordinates;
  // The coordinates of the positions the last draw showed, while its size, axes and drawing still hold, and the
  // changes that asked for paint since without a draw.
  std::vector<double> mDrawnCoordinates;
  bool mDrawnValid = false;
  int mUndrawnChanges = 0;
  // The bars' end points of a draw, kept for their capacity.
  mutable std::vector<Core::C2DFloatPoint> mRealEnds;
  mutable std::vector<Core::C2DPoint> mIntEnds;
  // The line of this draw and of the last, and the recording of the last one's pixels.
  Path<Core::C2DFloatPoint> mRealPath;
  Path<Core::C2DFloatPoint> mLastRealPath;
  Path<Core::C2DPoint> mIntPath;
  Path<Core::C2DPoint> mLastIntPath;
  Graphics::CLineRecording mRecording;
  // What the last line was made from.
  struct PathKey {
    std::uint64_t coordinates = 0;
    int count = 0;
    double spacing = 0.0;
    int extent = 0;
    int across = 0;
    bool vertical = false;
    bool antiAlias = false;
    bool operator==(const PathKey&) const = default;
  };
  PathKey mLastPathKey;
  // Whether a recording of the last line was tried, and how often it was written since.
  bool mRecordingTried = false;
  int mRecordingWrites = 0;
  // How many draws in a row drew the last line (held at 3), and the draw at which it is recorded.
  int mPathDraws = 0;
  int mRecordAtDraw = 2;
};

}  // namespace Orvel::DataModel::GUIWidgets

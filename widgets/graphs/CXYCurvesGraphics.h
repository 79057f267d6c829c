#pragma once
#include <vector>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/geometry/C2DPoint.h"
#include "datamodel/controls/ICurveViewer.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "widgets/graphs/GraphLimits.h"

namespace Orvel::DataModel::GUIWidgets {

// Plots two curves against each other: both are read at the same x position t running from 0 to 1, the first
// curve's y position gives the horizontal coordinate, the second's the vertical one (upward), as dots or as one
// polyline, in float (anti-aliased) or integer coordinates. Points outside the area are left to the surface's
// clip; a point whose position is not finite is skipped (and breaks the polyline). The viewers are not owned and
// must outlive the drawer. GUI thread.
class CXYCurvesGraphics : public Graphics::C2DGraphicsBase {
 public:
  enum EGraphStyle { kDots = 0, kCurve = 1 };
  // Points per draw: larger counts, set or published, are held to this.
  static constexpr int kMaxPositionsCount = GraphLimits::kMaxSamples;

  CXYCurvesGraphics(const Controls::ICurveViewer& first, const Controls::ICurveViewer& second);
  ~CXYCurvesGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool IsTransparent() const override { return true; }

  // Each redraws on a change.
  void SetColor(const Graphics::CRGBColor& color);
  // Passed to the surface, which draws every style solid.
  void SetPenStyle(int style);
  // 1 draws the polyline, any other style dots.
  void SetGraphStyle(int style);
  void SetAntiAlias(bool on);
  // A count of 1 or less draws nothing.
  void SetPositionsCount(int count);

  Graphics::CRGBColor GetColor() const { return mColor; }
  int GetPenStyle() const { return mPenStyle; }
  EGraphStyle GetGraphStyle() const { return static_cast<EGraphStyle>(mGraphStyle); }
  bool GetAntiAlias() const { return mAntiAlias; }
  bool IsAntiAlias() const { return mAntiAlias; }
  int GetPositionsCount() const { return mPositionsCount; }

  // (zoom of the first curve's y axis - 1) × width, (zoom of the second curve's y axis - 1) × height.
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  Core::IEventProvider& GetExtraPixelsChangedEvent() { return mExtraPixelsEvent; }

 private:
  template <class Point, class MakePoint>
  void Plot(Graphics::IDrawSurface& surface, std::vector<Point>& points, MakePoint makePoint);
  void OnExtraPixels() { mExtraPixelsEvent.Notify(); }
  void OnChanged() { NotifyRedraw(); }

  const Controls::ICurveViewer& mFirst;
  const Controls::ICurveViewer& mSecond;
  Graphics::CRGBColor mColor;
  int mPenStyle = 0;
  int mGraphStyle = kDots;
  Core::CEventProvider mExtraPixelsEvent;
  bool mAntiAlias = false;
  int mPositionsCount = 1024;
  Core::TCommand<CXYCurvesGraphics> mExtraPixelsCommand;
  Core::TCommand<CXYCurvesGraphics> mAreaCommand;
  // Kept between draws: a draw allocates nothing once the count has been drawn.
  std::vector<Core::C2DFloatPoint> mRealPoints;
  std::vector<Core::C2DPoint> mIntPoints;
};

}  // namespace Orvel::DataModel::GUIWidgets

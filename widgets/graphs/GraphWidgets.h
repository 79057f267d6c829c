#pragma once
// The light widgets of the graph viewers: each owns its axis configuration or curve viewer and its drawer, takes
// no mouse input, and is drawn by its drawer. The parameter descriptions and curves they follow are not owned and
// must outlive them (or be replaced through the viewer's connect interface first).
#include "datamodel/controls/CCurveViewer.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "gui/light/CLightWidget.h"
#include "widgets/graphs/CColorScaleGraphics.h"
#include "widgets/graphs/CCurveGraphics.h"
#include "widgets/graphs/CGUIRulerGraphics.h"
#include "widgets/graphs/CGridGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

// A graph widget: the source its drawer reads (a curve viewer or axis configurations) and the drawer, in that
// order, since the drawer is made from the source.
template <class TSource, class TDrawer>
class CGraphWidget : public GUI::CLightWidget {
 public:
  ~CGraphWidget() override { DisconnectGraphics(); }

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  TDrawer& GetDrawer() { return mDrawer; }

 protected:
  // `prepare` sets the drawer up before it is connected, so that nothing it does asks for a redraw.
  template <class TMakeDrawer, class TPrepare, class... TArgs>
  CGraphWidget(TMakeDrawer makeDrawer, TPrepare prepare, const TArgs&... sourceArgs)
      : mSource(sourceArgs...), mDrawer(makeDrawer(mSource)) {
    prepare(mDrawer);
    SetAcceptsMouse(false);
    ConnectGraphics();
  }

  TSource mSource;
  TDrawer mDrawer;
};

// The two axes of a grid over parameters.
struct CAxisConfigs {
  CAxisConfigs(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo) : x(xInfo), y(yInfo) {}
  Controls::CParamViewerConfig x;
  Controls::CParamViewerConfig y;
};

// CURVE_GRAPH.
class CGUICurveViewer : public CGraphWidget<Controls::CCurveViewer, CCurveGraphics> {
 public:
  explicit CGUICurveViewer(const Objects::IConstCaptureCurve& curve);
  Controls::CCurveViewer& GetViewer() { return mSource; }
};

// CURVE_GRID: grid lines at the positions of a curve's two axes.
class CGUICurveGridViewer : public CGraphWidget<Controls::CCurveViewer, CGridGraphics> {
 public:
  explicit CGUICurveGridViewer(const Objects::IConstCaptureCurve& curve);
  Controls::CCurveViewer& GetViewer() { return mSource; }
};

// GRID over two parameter axes.
class CGUIGrid : public CGraphWidget<CAxisConfigs, CGridGraphics> {
 public:
  CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo);
  Controls::CParamViewerConfig& GetXConfig() { return mSource.x; }
  Controls::CParamViewerConfig& GetYConfig() { return mSource.y; }
};

// RULER over a parameter axis.
class CGUIRuler : public CGraphWidget<Controls::CParamViewerConfig, CGUIRulerGraphics> {
 public:
  explicit CGUIRuler(const Objects::IConstParamInfo& info);
  Controls::CParamViewerConfig& GetConfig() { return mSource; }
};

// CURVE_XSCALE (horizontal, the curve's x axis) and CURVE_YSCALE (vertical, its y axis).
class CGUIXCurveRuler : public CGraphWidget<Controls::CCurveViewer, CGUIRulerGraphics> {
 public:
  explicit CGUIXCurveRuler(const Objects::IConstCaptureCurve& curve);
  Controls::CCurveViewer& GetViewer() { return mSource; }
};

class CGUIYCurveRuler : public CGraphWidget<Controls::CCurveViewer, CGUIRulerGraphics> {
 public:
  explicit CGUIYCurveRuler(const Objects::IConstCaptureCurve& curve);
  Controls::CCurveViewer& GetViewer() { return mSource; }
};

// COLOR_SCALE over a parameter axis.
class CGUIColorScaleViewer : public CGraphWidget<Controls::CParamViewerConfig, CColorScaleGraphics> {
 public:
  explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info);
  Controls::CParamViewerConfig& GetConfig() { return mSource; }
};

}  // namespace Orvel::DataModel::GUIWidgets

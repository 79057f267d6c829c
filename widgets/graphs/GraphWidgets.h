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

// CURVE_GRAPH.
class CGUICurveViewer : public GUI::CLightWidget {
 public:
  explicit CGUICurveViewer(const Objects::IConstCaptureCurve& curve);
  ~CGUICurveViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CCurveViewer& GetViewer() { return mViewer; }
  CCurveGraphics& GetDrawer() { return mDrawer; }

 private:
  Controls::CCurveViewer mViewer;
  CCurveGraphics mDrawer;
};

// CURVE_GRID: grid lines at the positions of a curve's two axes.
class CGUICurveGridViewer : public GUI::CLightWidget {
 public:
  explicit CGUICurveGridViewer(const Objects::IConstCaptureCurve& curve);
  ~CGUICurveGridViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CCurveViewer& GetViewer() { return mViewer; }
  CGridGraphics& GetDrawer() { return mDrawer; }

 private:
  Controls::CCurveViewer mViewer;
  CGridGraphics mDrawer;
};

// GRID over two parameter axes.
class CGUIGrid : public GUI::CLightWidget {
 public:
  CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo);
  ~CGUIGrid() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CParamViewerConfig& GetXConfig() { return mXConfig; }
  Controls::CParamViewerConfig& GetYConfig() { return mYConfig; }
  CGridGraphics& GetDrawer() { return mDrawer; }

 private:
  Controls::CParamViewerConfig mXConfig;
  Controls::CParamViewerConfig mYConfig;
  CGridGraphics mDrawer;
};

// RULER over a parameter axis.
class CGUIRuler : public GUI::CLightWidget {
 public:
  explicit CGUIRuler(const Objects::IConstParamInfo& info);
  ~CGUIRuler() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CParamViewerConfig& GetConfig() { return mConfig; }
  CGUIRulerGraphics& GetDrawer() { return mDrawer; }

 private:
  Controls::CParamViewerConfig mConfig;
  CGUIRulerGraphics mDrawer;
};

// CURVE_XSCALE (horizontal, the curve's x axis) and CURVE_YSCALE (vertical, its y axis).
class CGUIXCurveRuler : public GUI::CLightWidget {
 public:
  explicit CGUIXCurveRuler(const Objects::IConstCaptureCurve& curve);
  ~CGUIXCurveRuler() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CCurveViewer& GetViewer() { return mViewer; }
  CGUIRulerGraphics& GetDrawer() { return mDrawer; }

 private:
  Controls::CCurveViewer mViewer;
  CGUIRulerGraphics mDrawer;
};

class CGUIYCurveRuler : public GUI::CLightWidget {
 public:
  explicit CGUIYCurveRuler(const Objects::IConstCaptureCurve& curve);
  ~CGUIYCurveRuler() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CCurveViewer& GetViewer() { return mViewer; }
  CGUIRulerGraphics& GetDrawer() { return mDrawer; }

 private:
  Controls::CCurveViewer mViewer;
  CGUIRulerGraphics mDrawer;
};

// COLOR_SCALE over a parameter axis.
class CGUIColorScaleViewer : public GUI::CLightWidget {
 public:
  explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info);
  ~CGUIColorScaleViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CParamViewerConfig& GetConfig() { return mConfig; }
  CColorScaleGraphics& GetDrawer() { return mDrawer; }

 private:
  Controls::CParamViewerConfig mConfig;
  CColorScaleGraphics mDrawer;
};

}  // namespace Orvel::DataModel::GUIWidgets

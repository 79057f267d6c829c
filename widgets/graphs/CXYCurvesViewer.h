#pragma once
#include "datamodel/controls/CCurveViewer.h"
#include "gui/light/CLightWidget.h"
#include "widgets/graphs/CXYCurvesGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

// XY_CURVES_GRAPH: the light widget plotting two curves against each other; it takes no mouse input. The curves
// must outlive the widget (or be replaced through the viewers' Connect first).
class CXYCurvesViewer : public GUI::CLightWidget {
 public:
  CXYCurvesViewer(const Objects::IConstCaptureCurve& first, const Objects::IConstCaptureCurve& second);
  ~CXYCurvesViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CCurveViewer& GetFirstViewer() { return mFirst; }
  Controls::CCurveViewer& GetSecondViewer() { return mSecond; }
  CXYCurvesGraphics& GetDrawer() { return mDrawer; }

 private:
  Controls::CCurveViewer mFirst;
  Controls::CCurveViewer mSecond;
  CXYCurvesGraphics mDrawer;
};

}  // namespace Orvel::DataModel::GUIWidgets

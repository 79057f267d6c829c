#pragma once
// Graphs, their grids and scales: curve and XY curve graphs, colour maps, rulers and colour scales.
#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

class CSkinGraphBuilder final : public CSkinElementBuilder {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  // Their end is the handler's EndWidgetElement.
  bool CreateCurveGraph(const Attributes& attributes);
  bool CreateXYCurvesGraph(const Attributes& attributes);
  bool CreateCurveOverTimeColorMap(const Attributes& attributes);
  bool CreateSurfaceColorMap2DPlot(const Attributes& attributes);
  bool CreateGrid(const Attributes& attributes);
  bool CreateCurveGrid(const Attributes& attributes);
  bool CreateCurveXScale(const Attributes& attributes);
  bool CreateCurveYScale(const Attributes& attributes);
  bool CreateRuler(const Attributes& attributes);
  bool CreateColorScale(const Attributes& attributes);
};

}  // namespace Orvel::AppEngine

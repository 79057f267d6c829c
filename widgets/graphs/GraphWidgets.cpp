/*
 * Builds each graph widget by handing the CGraphWidget base a lambda that makes the drawer, a step
 * that prepares it, and the curve or parameter descriptions. The base constructs mSource from
 * those descriptions, passes it to the first lambda, then runs the second before connecting.
 */
#include "widgets/graphs/GraphWidgets.h"

namespace Orvel::DataModel::GUIWidgets {

namespace {

// Generic, so one object serves every drawer type that needs no setup.
constexpr auto kNothingToPrepare = [](auto&) {};

}  // namespace

// The lambda returns a temporary, so C++17 builds the drawer directly in mDrawer, without a copy
// or move.
CGUICurveViewer::CGUICurveViewer(const Objects::IConstCaptureCurve& curve)
    : CGraphWidget([](Controls::CCurveViewer& viewer) { return CCurveGraphics(viewer); }, kNothingToPrepare, curve) {}

CGUICurveGridViewer::CGUICurveGridViewer(const Objects::IConstCaptureCurve& curve)
    : CGraphWidget(
          [](Controls::CCurveViewer& viewer) { return CGridGraphics(viewer.GetXConfig(), viewer.GetYConfig()); },
          kNothingToPrepare, curve) {}

// Argument order matters: xInfo and yInfo have the same type, so swapping them would still
// compile.
CGUIGrid::CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo)
    : CGraphWidget([](CAxisConfigs& axes) { return CGridGraphics(axes.x, axes.y); }, kNothingToPrepare, xInfo, yInfo) {}

CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& info)
    : CGraphWidget([](Controls::CParamViewerConfig& config) { return CGUIRulerGraphics(config); }, kNothingToPrepare,
                   info) {}

// Orientation 0 makes the ruler horizontal, matching the x axis configuration it reads.
CGUIXCurveRuler::CGUIXCurveRuler(const Objects::IConstCaptureCurve& curve)
    : CGraphWidget([](Controls::CCurveViewer& viewer) { return CGUIRulerGraphics(viewer.GetXConfig()); },
                   [](CGUIRulerGraphics& drawer) { drawer.SetOrientation(0); }, curve) {}

// Orientation 1 makes it vertical; change it together with GetYConfig.
CGUIYCurveRuler::CGUIYCurveRuler(const Objects::IConstCaptureCurve& curve)
    : CGraphWidget([](Controls::CCurveViewer& viewer) { return CGUIRulerGraphics(viewer.GetYConfig()); },
                   [](CGUIRulerGraphics& drawer) { drawer.SetOrientation(1); }, curve) {}

CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& info)
    : CGraphWidget([](Controls::CParamViewerConfig& config) { return CColorScaleGraphics(config); }, kNothingToPrepare,
                   info) {}

}  // namespace Orvel::DataModel::GUIWidgets

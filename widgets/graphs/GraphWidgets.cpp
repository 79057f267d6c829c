#include "widgets/graphs/GraphWidgets.h"

namespace Orvel::DataModel::GUIWidgets {

CGUICurveViewer::CGUICurveViewer(const Objects::IConstCaptureCurve& curve) : mViewer(curve), mDrawer(mViewer) {
  ConnectGraphics();
  SetAcceptsMouse(false);
}

CGUICurveViewer::~CGUICurveViewer() {
  DisconnectGraphics();
}

CGUICurveGridViewer::CGUICurveGridViewer(const Objects::IConstCaptureCurve& curve)
    : mViewer(curve), mDrawer(mViewer.GetXConfig(), mViewer.GetYConfig()) {
  ConnectGraphics();
  SetAcceptsMouse(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer() {
  DisconnectGraphics();
}

CGUIGrid::CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo)
    : mXConfig(xInfo), mYConfig(yInfo), mDrawer(mXConfig, mYConfig) {
  ConnectGraphics();
  SetAcceptsMouse(false);
}

CGUIGrid::~CGUIGrid() {
  DisconnectGraphics();
}

CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& info) : mConfig(info), mDrawer(mConfig) {
  SetAcceptsMouse(false);
  ConnectGraphics();
}

CGUIRuler::~CGUIRuler() {
  DisconnectGraphics();
}

CGUIXCurveRuler::CGUIXCurveRuler(const Objects::IConstCaptureCurve& curve)
    : mViewer(curve), mDrawer(mViewer.GetXConfig()) {
  mDrawer.SetOrientation(0);
  SetAcceptsMouse(false);
  ConnectGraphics();
}

CGUIXCurveRuler::~CGUIXCurveRuler() {
  DisconnectGraphics();
}

CGUIYCurveRuler::CGUIYCurveRuler(const Objects::IConstCaptureCurve& curve)
    : mViewer(curve), mDrawer(mViewer.GetYConfig()) {
  mDrawer.SetOrientation(1);
  SetAcceptsMouse(false);
  ConnectGraphics();
}

CGUIYCurveRuler::~CGUIYCurveRuler() {
  DisconnectGraphics();
}

CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& info) : mConfig(info), mDrawer(mConfig) {
  ConnectGraphics();
  SetAcceptsMouse(false);
}

CGUIColorScaleViewer::~CGUIColorScaleViewer() {
  DisconnectGraphics();
}

}  // namespace Orvel::DataModel::GUIWidgets

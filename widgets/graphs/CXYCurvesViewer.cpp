/*
 * Binds two curve viewers and their drawer into one widget, connecting the drawer on construction.
 */
#include "widgets/graphs/CXYCurvesViewer.h"

namespace Orvel::DataModel::GUIWidgets {

CXYCurvesViewer::CXYCurvesViewer(const Objects::IConstCaptureCurve& first, const Objects::IConstCaptureCurve& second)
    : mFirst(first), mSecond(second), mDrawer(mFirst, mSecond) {
  ConnectGraphics();
  SetAcceptsMouse(false);
}

CXYCurvesViewer::~CXYCurvesViewer() {
  // Runs while the drawer, a member, still exists.
  DisconnectGraphics();
}

}  // namespace Orvel::DataModel::GUIWidgets

/*
 * Joins two parameter controls and an empty drawer to one mouse control, which is declared last
 * because it takes pointers to all three.
 */
#include "widgets/CGUIParamMouseCoordinates.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(Objects::ICaptureParam& x, Objects::ICaptureParam& y)
    : mXControl(x), mYControl(y), mMouseControl(CLightWidget::GetMouseTarget(), &mGraphics, &mXControl, &mYControl) {
  ConnectGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates() {
  DisconnectGraphics();
}

}  // namespace Orvel::DataModel::GUIWidgets

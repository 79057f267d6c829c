/*
 * Connects the frame's drawer for the widget's lifetime and turns mouse input off initially.
 */
#include "widgets/CGUIImageGroupBox.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageGroupBox::CGUIImageGroupBox() {
  ConnectGraphics();
  SetAcceptsMouse(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox() {
  DisconnectGraphics();
}

}  // namespace Orvel::DataModel::GUIWidgets

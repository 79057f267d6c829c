/*
 * Feeds a text drawer from a viewer on the parameter and gives it the system's text colours. The
 * drawer is built on the viewer, so the viewer must stay declared first.
 */
#include "widgets/CGUIParamTextWidget.h"

#include "widgets/SystemTextColors.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIParamTextWidget::CGUIParamTextWidget(const Objects::IConstCaptureParam& param)
    : mTextViewer(param), mTextDrawer(mTextViewer) {
  mTextDrawer.SetBackgroundColor(SystemTextColor(kSystemTextBackgroundColor));
  mTextDrawer.SetTextColor(SystemTextColor(kSystemTextColor));
  ConnectGraphics();
  SetAcceptsMouse(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget() {
  DisconnectGraphics();
}

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
// The parameter text: a light widget showing a parameter's value as text, read only; the mouse passes through
// it unless the owner makes it take the mouse. GUI thread only.
#include "datamodel/controls/CParamTextViewer.h"
#include "graphics/text/CTextDrawer.h"
#include "gui/light/CLightWidget.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIParamTextWidget : public GUI::CLightWidget {
 public:
  // The parameter must outlive the widget or be replaced through the viewer first.
  explicit CGUIParamTextWidget(const Objects::IConstCaptureParam& param);
  ~CGUIParamTextWidget() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mTextDrawer; }

  Controls::CParamTextViewer& GetTextViewer() { return mTextViewer; }
  Graphics::CTextDrawer& GetTextDrawer() { return mTextDrawer; }

 private:
  Controls::CParamTextViewer mTextViewer;
  Graphics::CTextDrawer mTextDrawer;
};

}  // namespace Orvel::DataModel::GUIWidgets

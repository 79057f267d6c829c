#pragma once
// A light widget that shows a text of its own: its owner sets the text, the widget's text drawer
// paints it in the system text colours unless told otherwise.
#include "datamodel/objects/CCaptureString.h"
#include "graphics/text/CTextDrawer.h"
#include "gui/light/CLightWidget.h"

namespace Orvel::GUI::LightWidgets {

class CTextLightWidget : public CLightWidget {
 public:
  explicit CTextLightWidget(bool transparent);
  ~CTextLightWidget() override;
  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }

  DataModel::Objects::CCaptureText& GetText() { return mText; }
  Graphics::CTextDrawer& GetTextDrawer() { return mDrawer; }

 private:
  DataModel::Objects::CCaptureText mText{""};
  Graphics::CTextDrawer mDrawer{mText};
};

}  // namespace Orvel::GUI::LightWidgets

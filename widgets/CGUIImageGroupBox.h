#pragma once
#include "gui/light/CLightWidget.h"
#include "widgets/CImageGroupBoxGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

// IMAGE_GROUP_BOX: a light widget drawing a frame of nine images; it lets the mouse pass unless told to take it.
class CGUIImageGroupBox : public GUI::CLightWidget {
 public:
  CGUIImageGroupBox();
  ~CGUIImageGroupBox() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  CImageGroupBoxGraphics& GetDrawer() { return mGraphics; }

 private:
  CImageGroupBoxGraphics mGraphics;
};

}  // namespace Orvel::DataModel::GUIWidgets

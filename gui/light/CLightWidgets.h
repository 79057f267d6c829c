#pragma once
// Two ready-made light widgets: one showing an image, one drawing any graphics it is given.
#include "core/ownership/TOwnership.h"
#include "graphics/drawers/CImageGraphics.h"
#include "gui/light/CLightWidget.h"

namespace Orvel::GUI::LightWidgets {

class CBitmapLightWidget : public CLightWidget {
 public:
  CBitmapLightWidget();
  ~CBitmapLightWidget() override;
  Graphics::I2DGraphics* GetGraphics() override { return &mImageGraphics; }
  // The creator gives it its image here; the widget takes the graphics' size.
  Graphics::CImageGraphics& GetImageGraphics() { return mImageGraphics; }

 private:
  Graphics::CImageGraphics mImageGraphics;
};

class CGraphicsLightWidget : public CLightWidget {
 public:
  // owned: 1 when the widget deletes the graphics.
  CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int owned);
  ~CGraphicsLightWidget() override;
  Graphics::I2DGraphics* GetGraphics() override { return mGraphics.Get(); }

 private:
  Core::TOwnership<Graphics::I2DGraphics> mGraphics;
};

}  // namespace Orvel::GUI::LightWidgets

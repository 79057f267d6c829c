#pragma once
// The XY pad: an invisible area whose two parameters follow the pointer over it, no button needed.
// GUI thread only.
#include "datamodel/controls/CParamControl.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CMouseCoordinatesMouseControl.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIParamMouseCoordinates : public GUI::CLightWidget {
 public:
  // The parameters must outlive the pad or be replaced through the controls first.
  CGUIParamMouseCoordinates(Objects::ICaptureParam& x, Objects::ICaptureParam& y);
  ~CGUIParamMouseCoordinates() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mMouseControl; }

  Controls::CParamControl& GetXControl() { return mXControl; }
  Controls::CParamControl& GetYControl() { return mYControl; }

 private:
  Controls::CParamControl mXControl;
  Controls::CParamControl mYControl;
  Graphics::C2DEmptyGraphics mGraphics;
  CMouseCoordinatesMouseControl mMouseControl;
};

}  // namespace Orvel::DataModel::GUIWidgets

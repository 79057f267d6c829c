#pragma once
#include "datamodel/controls/CSurfaceViewer.h"
#include "gui/light/CLightWidget.h"
#include "widgets/graphs/CGUISurfaceColorMapDrawer.h"

namespace Orvel::DataModel::GUIWidgets {

// SURFACE_COLORMAP_2DPLOT: the light widget showing a surface as a colour map; it takes no mouse input. The surface
// must outlive the widget (or be replaced through the viewer's Connect first).
class CGUISurfaceColorMap : public GUI::CLightWidget {
 public:
  explicit CGUISurfaceColorMap(const Objects::IConstCaptureSurface& surface);
  ~CGUISurfaceColorMap() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CSurfaceViewer& GetViewer() { return mViewer; }
  CGUISurfaceColorMapDrawer& GetDrawer() { return mDrawer; }

 private:
  Controls::CSurfaceViewer mViewer;
  CGUISurfaceColorMapDrawer mDrawer;
};

}  // namespace Orvel::DataModel::GUIWidgets

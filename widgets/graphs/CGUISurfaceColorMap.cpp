/*
 * Joins a surface viewer to the drawer that reads it, and keeps the graphics connected for the
 * widget's lifetime.
 */
#include "widgets/graphs/CGUISurfaceColorMap.h"

namespace Orvel::DataModel::GUIWidgets {

CGUISurfaceColorMap::CGUISurfaceColorMap(const Objects::IConstCaptureSurface& surface)
    : mViewer(surface), mDrawer(mViewer) {
  SetAcceptsMouse(false);
  ConnectGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap() {
  DisconnectGraphics();
}

}  // namespace Orvel::DataModel::GUIWidgets

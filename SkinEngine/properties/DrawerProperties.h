#pragma once
// Properties of curve, grid and colour-map drawers as model parameters: how far a zoomed axis reaches beyond the
// drawer (read-only, every drawer), the anti-aliasing switch, the graph style and plotted positions of the x/y
// curves, the pause of a history colour map. A refused name fails the element; the rest is published.
#include "SkinEngine/properties/PropertyOwners.h"
#include "SkinEngine/properties/PropertyPublisher.h"

namespace Orvel::AppEngine::Properties {

// What a drawer offers; absent parts are null. The extra pixels are always there.
struct DrawerOwners {
  IExtraPixelsOwner& extraPixels;
  IAntiAliasOwner* antiAlias = nullptr;
  IXYCurvesOwner* xyCurves = nullptr;
  IPausableDrawerOwner* pausable = nullptr;
};

// id ".x_extra_pixels", ".y_extra_pixels", then ".anti_alias", ".graph_style", ".positions_count", ".paused"
// for the parts the drawer has.
bool PublishDrawerProperties(CPropertyPublisher& publisher, DrawerOwners owners);

}  // namespace Orvel::AppEngine::Properties

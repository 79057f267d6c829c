#pragma once
// Properties of 3D objects and of the 3D viewer as model parameters and strings: every object's visibility and
// opacity, the 3D curves' plotted positions, the 3D surface's draw style, the viewer's scale ratios and view
// transform (rotations in degrees) and its OpenGL vendor, renderer and version. A refused name fails the element;
// the rest is published.
#include <string>
#include <vector>

#include "SkinEngine/properties/PropertyOwners.h"
#include "SkinEngine/properties/PropertyPublisher.h"

namespace Orvel::AppEngine::Properties {

// "opacity", then "visible".
bool Publish3DObjectProperties(CPropertyPublisher& publisher, I3DObjectOwner& object);
// "positions_count".
bool Publish3DCurvesProperties(CPropertyPublisher& publisher, I3DCurvesOwner& curves);
// "draw_style".
bool Publish3DSurfaceProperties(CPropertyPublisher& publisher, I3DSurfaceOwner& surface);
// "x_ratio" to "z_ratio", "transform.rx" to "transform.tz", then the strings "vendor", "renderer", "version".
// With persistentViewpoint set, the published transform names are appended to persistentNames (when given), for
// the model's persistence at the end of the model.
bool Publish3DViewerProperties(CPropertyPublisher& publisher, I3DViewerOwner& viewer, bool persistentViewpoint,
                               std::vector<std::string>* persistentNames);

}  // namespace Orvel::AppEngine::Properties

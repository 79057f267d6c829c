#pragma once
// The live state of parameter-bound widgets as model parameters: each viewer axis's zoom, zoom position and
// number of positions, a curve viewer's orientation, a meter's and a control's position, a scratch pad's drag
// distances, a button's pushed state and loop flag. A refused name fails the element; the rest is published.
#include "SkinEngine/properties/PropertyOwners.h"
#include "SkinEngine/properties/PropertyPublisher.h"

namespace Orvel::AppEngine::Properties {

// "positions_count", "zoom" (up to the prefixed "max_zoom" attribute, 10 without it), "offset".
bool PublishViewerConfigProperties(CPropertyPublisher& publisher, IViewerConfigOwner& config);
// "orientation".
bool PublishCurveViewerProperties(CPropertyPublisher& publisher, ICurveViewerOwner& viewer);
// id ".value", read-only.
bool PublishMeterProperties(CPropertyPublisher& publisher, IParamViewerOwner& viewer);
// "value", with the control's edit gesture.
bool PublishParamControlProperties(CPropertyPublisher& publisher, IParamControlOwner& control);
// "x_pixel_range", "y_pixel_range", "z_pixel_range".
bool PublishScratchPadProperties(CPropertyPublisher& publisher, IScratchPadOwner& pad);
// "pushed", registered read-only.
bool PublishPushedProperty(CPropertyPublisher& publisher, IPushableStateOwner& state);
// "loop".
bool PublishLoopProperty(CPropertyPublisher& publisher, ILoopButtonOwner& button);

}  // namespace Orvel::AppEngine::Properties

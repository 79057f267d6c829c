#pragma once
// The live states of a skin window and of its widgets as model parameters: the window's opacity and loaded
// state, and each identified widget's pointer-over state, keyboard focus and opacity.
#include "SkinEngine/properties/PropertyOwners.h"
#include "SkinEngine/properties/PropertyPublisher.h"

namespace Orvel::AppEngine::Properties {

// "window.opacity", then "window.loaded"; no id needed.
bool PublishWindowProperties(CPropertyPublisher& publisher, ISkinWindowOwner& window);
// id ".mouse_over", ".focus", ".opacity"; nothing without an id.
bool PublishWidgetProperties(CPropertyPublisher& publisher, IWidgetOwner& widget);

}  // namespace Orvel::AppEngine::Properties

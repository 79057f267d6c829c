#pragma once
// Layout properties of identified cells as model parameters: a cell's margins, content alignment, display flag,
// size, position and offset; a group's layout type, spacing and reflow; a cell's options (alignment in its group,
// flex) and its widget's visible flag. Each builder stops at the first refused name.
#include "SkinEngine/properties/PropertyOwners.h"
#include "SkinEngine/properties/PropertyPublisher.h"

namespace Orvel::AppEngine::Properties {

struct LayoutCellOwners {
  ILayoutCellOwner& cell;
  IGroupCellOwner& group;
};

// "h_margin" to "v_offset"; the margins' ranges come from "min_h_margin", "max_h_margin", "min_v_margin" and
// "max_v_margin".
bool PublishCellProperties(CPropertyPublisher& publisher, LayoutCellOwners owners);
// "layout_type", "spacing" (range from "min_spacing", "max_spacing"), "reflow"; for group cells, after the cell's.
bool PublishGroupProperties(CPropertyPublisher& publisher, ILayoutGroupOwner& group);
// "h_align", "v_align", "flex".
bool PublishLayoutOptionsProperties(CPropertyPublisher& publisher, ILayoutOptionsOwner& options);
// "visible" of a native or light widget's cell.
bool PublishWidgetCellProperties(CPropertyPublisher& publisher, IWidgetCellOwner& cell);

}  // namespace Orvel::AppEngine::Properties

#pragma once
// The visual state of a button-like widget as drawers see it; the widgets that compute it live above
// graphics, so the values are defined here.
#include "core/events/TIValue.h"

namespace Orvel::DataModel::GUIWidgets::PushableWidget {

// Also the index of the state's image in a drawer's catalog.
enum EStateValue : int {
  kStateDisabled = 0,
  kStateNormal = 1,
  kStateFocused = 2,
  kStateMouseOver = 3,
  kStatePushed = 4,
};

constexpr int kStatesCount = 5;

// A state a drawer follows: read with GetValue, changes announced by the value-changed event.
using IConstStateValue = Core::TIConstValue<EStateValue>;

}  // namespace Orvel::DataModel::GUIWidgets::PushableWidget

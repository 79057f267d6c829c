#pragma once

#include "core/string/CCharString.h"

namespace Orvel::Core {

// Replaces text with value in decimal digits (a leading "-" for negative values, no grouping,
// whatever the process locale). allowShrink is passed on to the string's assignment.
void IntToString(int value, CCharString& text, bool allowShrink = true);

}  // namespace Orvel::Core

#pragma once
// The size one line of text takes in the control font.
#include "core/geometry/C2DSize.h"

namespace Orvel::GUI::Panes {

Core::C2DSize MeasureControlText(const char* utf8);

}  // namespace Orvel::GUI::Panes

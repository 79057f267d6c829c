#pragma once

#include "gui/native/ToolkitPalette.h"

namespace Orvel::GUI::Dialogs {

// The face of our message boxes and file dialogs.
inline constexpr Graphics::CRGBColor kDialogBackground = Palette::kWindow;

}  // namespace Orvel::GUI::Dialogs

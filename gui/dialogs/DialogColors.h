#pragma once

#include "graphics/bitmaps/CRGBColor.h"

namespace Orvel::GUI::Dialogs {

// The face of our message boxes and file dialogs.
inline const Graphics::CRGBColor kDialogBackground{236, 236, 236};

}  // namespace Orvel::GUI::Dialogs

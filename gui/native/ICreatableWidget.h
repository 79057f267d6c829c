#pragma once
// A native widget whose view is made by a creation call after the object exists (skins queue the call and run
// it once the whole file was read).
#include "gui/native/IChildCreate.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::GUI {

class ICreatableWidget : public virtual IWidget, public virtual IChildCreate {};

}  // namespace Orvel::GUI

#pragma once
// A push button as the default-button manager drives it.
#include "gui/widgets/IWidget.h"

namespace Orvel::GUI {

class IButton : public virtual IWidget {
 public:
  // True: Return in the button's window presses it. False: the window forgets it only when it was
  // the window's default.
  virtual void SetDefault(bool isDefault) = 0;
  // Runs the same path as a click by the user.
  virtual void Click() = 0;
};

}  // namespace Orvel::GUI

#pragma once
// What the tests read of a skin's UI data: the light widgets it made, to find one on screen.
#include <functional>

#include "SkinEngine/ui/CGUISkinData.h"

namespace Orvel::AppEngine {

struct CGUISkinDataTestAccess {
  static void ForEachLightWidget(const CGUISkinData& data, const std::function<void(GUI::ILightWidget*)>& command) {
    for (GUI::ILightWidget* widget : data.mLightWidgets)
      if (widget != nullptr) command(widget);
  }
};

}  // namespace Orvel::AppEngine

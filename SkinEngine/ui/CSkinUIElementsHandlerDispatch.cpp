// The element entries the tables name, each handed to the builder of its family.
#include "SkinEngine/ui/CSkinMenuBuilder.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"

namespace Orvel::AppEngine {

bool CSkinUIElementsHandler::StartPopupMenu(const Attributes& attributes) {
  return mMenus->StartPopupMenu(attributes);
}

bool CSkinUIElementsHandler::EndPopupMenu() {
  return mMenus->EndPopupMenu();
}

bool CSkinUIElementsHandler::StartMenuItem(const Attributes& attributes) {
  return mMenus->StartMenuItem(attributes);
}

}  // namespace Orvel::AppEngine

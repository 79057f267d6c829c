/*
 * Makes the single instance on first use, once even across threads.
 */
#include "graphics/resources/CResourcesManager.h"

namespace Orvel::GUI {

CResourcesManager& CResourcesManager::GetInstance() {
  static CResourcesManager instance;
  return instance;
}

}  // namespace Orvel::GUI

#pragma once
// What the tests read of UI collection items: how many live under a skin's UI data.
#include "SkinEngine/ui/CSkinUICollectionItemFactory.h"

namespace Orvel::AppEngine {

struct CSkinUICollectionItemFactoryTestAccess {
  // Those of nested collections included, on this thread.
  static int GetItemCount(const ISkinUI* skin) {
    const auto& live = CSkinUICollectionItemFactory::LiveItems();
    const auto found = live.find(skin);
    return found != live.end() ? found->second.items : 0;
  }
};

}  // namespace Orvel::AppEngine

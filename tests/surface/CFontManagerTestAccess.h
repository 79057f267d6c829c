#pragma once
// What the font tests read of the font manager: its entries, their uses and their change events.
#include <cstddef>

#include "core/threads/ILock.h"
#include "graphics/fonts/CFontManager.h"

namespace Orvel::Graphics {

struct CFontManagerTestAccess {
  // Uses of the entry for the description's key, 0 when there is none.
  static int GetUseCount(const CFontManager& manager, const IFontDescription& description) {
    Core::CAutoLock lock(manager.mLock);
    const auto found = manager.mEntries.find(&description);
    return found != manager.mEntries.end() ? found->second->count : 0;
  }
  static std::size_t GetEntryCount(const CFontManager& manager) {
    Core::CAutoLock lock(manager.mLock);
    return manager.mEntries.size();
  }
  // Fires after every change of the entry's count; null when there is no entry. Valid while the entry exists.
  static Core::IEventProvider* GetEntryChangeEvent(CFontManager& manager, const IFontDescription& description) {
    Core::CAutoLock lock(manager.mLock);
    const auto found = manager.mEntries.find(&description);
    return found != manager.mEntries.end() ? &found->second->changed : nullptr;
  }
};

}  // namespace Orvel::Graphics

/*
 * Shares platform fonts between users through a counted map. AcquireFont adds a use and
 * ReleaseFont takes one away, so each acquire needs one release with an equal key. Both notify an
 * entry's listeners while still holding the lock.
 */
#include "graphics/fonts/CFontManager.h"

#include "graphics/fonts/CFont.h"

namespace Orvel::Graphics {

CFontManager::~CFontManager() {
  for (auto& item : mEntries) ReleasePlatformFont(item.second->font);
}

PlatformFont* CFontManager::AcquireFont(const IFontDescription& description) {
  Core::CAutoLock lock(mLock);
  const auto found = mEntries.find(&description);
  if (found != mEntries.end()) {
    Entry& entry = *found->second;
    ++entry.count;
    entry.changed.Notify();
    return entry.font;
  }
  auto entry = std::make_unique<Entry>(description);
  // Detaching moves the reference to the entry, so the temporary CFont does not release the font
  // when it dies.
  entry->font = CFont(description).DetachNativeFont();
  entry->count = 1;
  PlatformFont* font = entry->font;
  // Taken before the move empties the pointer; the entry itself stays where it is, so the key
  // remains valid.
  const IFontDescription* key = &entry->key;
  mEntries.emplace(key, std::move(entry));
  return font;
}

void CFontManager::ReleaseFont(const IFontDescription& description) {
  Core::CAutoLock lock(mLock);
  const auto found = mEntries.find(&description);
  if (found == mEntries.end()) return;
  std::unique_ptr<Entry> entry;
  // The last use takes the entry out of the map before the count reaches 0.
  if (found->second->count == 1) {
    entry = std::move(found->second);
    mEntries.erase(found);
  }
  // An erased entry lives on in the local pointer, so its listeners hear of count 0 before the
  // font is released.
  Entry& target = entry != nullptr ? *entry : *found->second;
  --target.count;
  target.changed.Notify();
  if (target.count == 0) ReleasePlatformFont(target.font);
}

CFontManager& GetFontManager() {
  static CFontManager manager;
  return manager;
}

}  // namespace Orvel::Graphics

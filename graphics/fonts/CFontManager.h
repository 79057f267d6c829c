#pragma once
// The process-wide font cache: one platform font per font key (see IsSameFontKey), counted by the
// shared fonts that use it. Plug-in instances may draw on different threads, so every operation
// takes the manager's lock.
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "core/events/CEventProvider.h"
#include "core/threads/CCriticalSection.h"
#include "graphics/fonts/CFontDescription.h"
#include "graphics/fonts/PlatformFont.h"

namespace Orvel::Graphics {

class CFontManager {
 public:
  CFontManager() = default;
  CFontManager(const CFontManager&) = delete;
  CFontManager& operator=(const CFontManager&) = delete;
  // Releases every platform font still held.
  virtual ~CFontManager();

  // The platform font for the description, borrowed: one more use of the cached font, or a new
  // entry of count 1. A font that cannot be made is cached as null like any other.
  virtual PlatformFont* AcquireFont(const IFontDescription& description);
  // One use less; the last one removes the entry and releases its font. Unknown keys: nothing.
  virtual void ReleaseFont(const IFontDescription& description);

 private:
  friend struct CFontManagerTestAccess;
  struct Entry {
    explicit Entry(const IFontDescription& description) : key(description) {}
    CFontDescription key;
    // Fires after every change of the count.
    Core::CEventProvider changed;
    PlatformFont* font = nullptr;
    int count = 0;
  };
  struct KeyHash {
    std::size_t operator()(const IFontDescription* d) const { return HashFontDescription(*d); }
  };
  struct KeyEqual {
    bool operator()(const IFontDescription* a, const IFontDescription* b) const { return IsSameFontKey(*a, *b); }
  };
  // Keyed by the entry's own copy of the description; looked up with the caller's.
  using Map = std::unordered_map<const IFontDescription*, std::unique_ptr<Entry>, KeyHash, KeyEqual>;

  mutable System::CCriticalSection mLock;
  Map mEntries;
};

// The single instance, built on first use and destroyed at exit.
CFontManager& GetFontManager();

}  // namespace Orvel::Graphics

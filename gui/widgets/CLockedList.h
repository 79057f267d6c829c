#pragma once
// A lock-protected list of adapters the toolkit made for foreign native objects. It does not own them
// while the program runs; whatever is still listed when the list goes (the library is unloaded) is
// detached and deleted. Any thread; each operation holds the list's recursive lock throughout.
#include <list>

#include "core/threads/CCriticalSection.h"
#include "gui/widgets/IObjectAdapter.h"

namespace Orvel::GUI {

class CLockedList {
 public:
  CLockedList() = default;
  CLockedList(const CLockedList&) = delete;
  CLockedList& operator=(const CLockedList&) = delete;
  ~CLockedList();

  // The same pointer may be listed more than once.
  void Add(IObjectAdapter* object);
  // Removes every entry equal to the pointer; the object itself is not touched.
  void Remove(IObjectAdapter* object);
  // Detaches, then deletes each listed object from first to last, and empties the list. An object
  // removed by another's Detach is not deleted here, and one listed twice is deleted once.
  void DestroyAll();
  int GetCount() const;

 private:
  mutable System::CCriticalSection mLock;
  std::list<IObjectAdapter*> mEntries;
  bool mDestroying = false;
};

}  // namespace Orvel::GUI

#include "gui/widgets/CLockedList.h"

#include <algorithm>

#include "core/threads/ILock.h"

namespace Orvel::GUI {

using Core::CAutoLock;

CLockedList::~CLockedList() {
  DestroyAll();
}

void CLockedList::Add(IObjectAdapter* object) {
  CAutoLock lock(&mLock);
  mEntries.push_back(object);
}

void CLockedList::Remove(IObjectAdapter* object) {
  CAutoLock lock(&mLock);
  if (mDestroying) {
    // DestroyAll is walking the list further up this thread's stack: clear the entries, keep the nodes.
    std::replace(mEntries.begin(), mEntries.end(), object, static_cast<IObjectAdapter*>(nullptr));
    return;
  }
  mEntries.remove(object);
}

void CLockedList::DestroyAll() {
  CAutoLock lock(&mLock);
  if (mDestroying) return;
  mDestroying = true;
  for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
    IObjectAdapter* object = *it;
    if (!object) continue;
    object->Detach();
    if (*it) {
      // Later entries of the same object would be freed memory: they go with this one.
      std::replace(std::next(it), mEntries.end(), object, static_cast<IObjectAdapter*>(nullptr));
      *it = nullptr;
      delete object;
    }
  }
  mEntries.clear();
  mDestroying = false;
}

int CLockedList::GetCount() const {
  CAutoLock lock(&mLock);
  return static_cast<int>(std::count_if(mEntries.begin(), mEntries.end(), [](auto* e) { return e != nullptr; }));
}

}  // namespace Orvel::GUI

/*
 * Counts the holders of a platform cursor in a small shared record. A new record starts at 1,
 * Clone adds a holder, and Release takes one away, deleting cursor and record at zero. The count
 * is a plain int without locking.
 */
#include "gui/cursors/CCursor.h"

namespace Orvel::GUI {

CCursor::CCursor(INativeCursor* native) : mShared(new CSharedCursor{native, 1}) {}

CCursor::~CCursor() {
  Release();
}

INativeCursor* CCursor::GetNativeCursor() const {
  return mShared ? mShared->native : nullptr;
}

ICursor* CCursor::Clone() const {
  if (!mShared) return new CCursor(static_cast<INativeCursor*>(nullptr));
  ++mShared->count;
  return new CCursor(mShared);
}

void CCursor::Attach(INativeCursor* native) {
  // Handing back the cursor already held would otherwise free it and keep it.
  if (mShared && native && mShared->native == native) return;
  Release();
  mShared = new CSharedCursor{native, 1};
}

void CCursor::Release() {
  if (!mShared) return;
  if (--mShared->count == 0) {
    delete mShared->native;
    delete mShared;
  }
  mShared = nullptr;
}

}  // namespace Orvel::GUI

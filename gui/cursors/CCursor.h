#pragma once
// A shared, reference-counted handle on one platform cursor. Clones share a record; the record
// owns the platform cursor and releases it with its last holder. GUI thread only.
#include "platform/windowing/ICursor.h"

namespace Orvel::GUI {

class CCursor : public ICursor {
 public:
  // Takes over the platform cursor (null: a record holding none).
  explicit CCursor(INativeCursor* native = nullptr);
  CCursor(const CCursor&) = delete;
  CCursor& operator=(const CCursor&) = delete;
  ~CCursor() override;

  INativeCursor* GetNativeCursor() const override;
  ICursor* Clone() const override;

  // Lets go of the shared record (clones keep it) and holds a new one over the given cursor.
  void Attach(INativeCursor* native);

 private:
  struct CSharedCursor {
    INativeCursor* native;
    int count;
  };

  explicit CCursor(CSharedCursor* shared) : mShared(shared) {}
  void Release();

  CSharedCursor* mShared;
};

}  // namespace Orvel::GUI

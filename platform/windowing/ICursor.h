#pragma once
// Cursors that widgets show while the pointer is over them.
#include <cstdint>

namespace Orvel::GUI {

// One platform cursor, owned by whoever holds the object; destroying it releases the platform
// cursor (only while the connection it was made on is still open).
class INativeCursor {
 public:
  virtual ~INativeCursor() = default;
  // The platform's handle (the window system's cursor id).
  virtual std::uintptr_t GetHandle() const = 0;
};

class ICursor {
 public:
  // Null when the cursor holds no platform cursor.
  virtual INativeCursor* GetNativeCursor() const = 0;
  // A new cursor owned by the caller, sharing the same platform cursor.
  virtual ICursor* Clone() const = 0;

  virtual ~ICursor() = default;
};

}  // namespace Orvel::GUI

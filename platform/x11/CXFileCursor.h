#pragma once
// A cursor read from a cursor file (the X cursor format) on one connection; freed with the object.
#include <X11/Xlib.h>

#include <cstddef>
#include <memory>

#include "platform/windowing/ICursor.h"
#include "platform/x11/CXConnection.h"

namespace Orvel::GUI::X11 {

class CXFileCursor : public INativeCursor {
 public:
  // Files are read whole into memory, so larger ones are refused unread.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  // Null when the connection is closed or the file is missing, too large, not a cursor file, or
  // announces pictures it does not hold.
  static CXFileCursor* Load(const std::shared_ptr<CXConnection>& connection, const char* path);

  CXFileCursor(const CXFileCursor&) = delete;
  CXFileCursor& operator=(const CXFileCursor&) = delete;
  ~CXFileCursor() override;

  std::uintptr_t GetHandle() const override { return mCursor; }

 private:
  CXFileCursor(std::shared_ptr<CXConnection> connection, Cursor cursor)
      : mConnection(std::move(connection)), mCursor(cursor) {}

  std::shared_ptr<CXConnection> mConnection;
  Cursor mCursor;
};

}  // namespace Orvel::GUI::X11

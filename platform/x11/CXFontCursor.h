#pragma once
// A cursor from the X cursor font, made on one connection and shared with every other of its shape there.
#include <X11/Xlib.h>

#include <memory>

#include "platform/windowing/ICursor.h"
#include "platform/x11/CXConnection.h"

namespace Orvel::GUI::X11 {

class CXFontCursor : public INativeCursor {
 public:
  // Null when the connection is closed or the server refuses the shape.
  static CXFontCursor* Create(const std::shared_ptr<CXConnection>& connection, unsigned int shape);

  CXFontCursor(const CXFontCursor&) = delete;
  CXFontCursor& operator=(const CXFontCursor&) = delete;
  // The X cursor stays with the connection, which frees it when it closes.
  ~CXFontCursor() override = default;

  std::uintptr_t GetHandle() const override { return mCursor; }
  const std::shared_ptr<CXConnection>& GetConnection() const { return mConnection; }

 private:
  CXFontCursor(std::shared_ptr<CXConnection> connection, Cursor cursor)
      : mConnection(std::move(connection)), mCursor(cursor) {}

  std::shared_ptr<CXConnection> mConnection;
  Cursor mCursor;
};

}  // namespace Orvel::GUI::X11

#include "platform/x11/CXFontCursor.h"

#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

CXFontCursor* CXFontCursor::Create(const std::shared_ptr<CXConnection>& connection, unsigned int shape) {
  if (!connection || !connection->IsAlive()) return nullptr;
  // Shapes are even numbers below XC_num_glyphs (154); others are refused with a protocol error.
  if (shape >= 154 || shape % 2 != 0) return nullptr;
  CXIOErrorScope scope(connection->GetDisplay());
  // Loading a themed cursor asks the server, which may bring errors of earlier requests.
  CXErrorTrap errors(connection.get(), false);
  const Cursor cursor = XCreateFontCursor(connection->GetDisplay(), shape);
  if (cursor == None) return nullptr;
  return new CXFontCursor(connection, cursor);
}

CXFontCursor::~CXFontCursor() {
  if (!mConnection || !mConnection->IsAlive()) return;
  CXIOErrorScope scope(mConnection->GetDisplay());
  XFreeCursor(mConnection->GetDisplay(), mCursor);
}

}  // namespace Orvel::GUI::X11

#include "platform/x11/CXFontCursor.h"

namespace Orvel::GUI::X11 {

CXFontCursor* CXFontCursor::Create(const std::shared_ptr<CXConnection>& connection, unsigned int shape) {
  if (!connection || !connection->IsAlive()) return nullptr;
  // Shapes are even numbers below XC_num_glyphs (154); others are refused with a protocol error.
  if (shape >= 154 || shape % 2 != 0) return nullptr;
  const Cursor cursor = connection->GetFontCursor(shape);
  if (cursor == None) return nullptr;
  return new CXFontCursor(connection, cursor);
}

}  // namespace Orvel::GUI::X11

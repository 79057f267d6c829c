/*
 * Wraps a native cursor from the platform layer in a new CCursor; when that layer gives null, no
 * wrapper is made and the caller gets null.
 */
#include "gui/native/ResourceCursors.h"

#include "platform/windowing/GUIUtils.h"

namespace Orvel::GUI {

CCursor* CreateSystemCursor(int kind) {
  INativeCursor* native = GUIUtils::CreateNativeCursor(kind);
  return native != nullptr ? new CCursor(native) : nullptr;
}

CCursor* CreateCursorFromFile(const char* path, std::uint64_t maxDecodedBytes, std::uint64_t* decodedBytes) {
  INativeCursor* native = GUIUtils::LoadCursorFromFile(path, maxDecodedBytes, decodedBytes);
  return native != nullptr ? new CCursor(native) : nullptr;
}

}  // namespace Orvel::GUI

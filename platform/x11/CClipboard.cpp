#include "platform/windowing/CClipboard.h"

#include <string>
#include <vector>

#include "core/clipboard/CClipboardParts.h"
#include "platform/x11/CXClipboard.h"

namespace Orvel::System {

CClipboard* CClipboard::GetSystemClipboard() {
  static CClipboard instance;
  return &instance;
}

void CClipboard::ReleaseSystemClipboard() {
  GUI::X11::CXClipboard::ReleaseIfMade();
}

bool CClipboard::Clear() {
  return GUI::X11::CXClipboard::Get().Clear();
}

bool CClipboard::SetData(const void* bytes, int size, const char* type) {
  if (size < 0) return false;
  return GUI::X11::CXClipboard::Get().SetData(type, bytes, static_cast<std::size_t>(size));
}

bool CClipboard::HasType(const char* type) {
  return GUI::X11::CXClipboard::Get().HasType(type);
}

Core::IConstBuffer* CClipboard::GetData(const char* type) {
  std::string bytes;
  if (!GUI::X11::CXClipboard::Get().GetData(type, bytes)) return nullptr;
  return new CClipboardBuffer(std::move(bytes));
}

Containers::IConstValueIterator<const char*>* CClipboard::GetTypes() {
  std::vector<std::string> types;
  if (!GUI::X11::CXClipboard::Get().GetTypes(types)) return nullptr;
  return new CClipboardTypesIterator(std::move(types));
}

}  // namespace Orvel::System

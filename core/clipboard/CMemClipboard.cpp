/*
 * Keeps clipboard entries as pairs of type and bytes in a plain list searched from the front.
 * Lookups share Find, and results leave as new objects holding copies.
 */
#include "core/clipboard/CMemClipboard.h"

#include "core/clipboard/CClipboardParts.h"

namespace Orvel::System {

bool CMemClipboard::Clear() {
  mEntries.clear();
  return true;
}

bool CMemClipboard::SetData(const void* bytes, int size, const char* type) {
  // Null bytes are accepted with size 0: the type is then present with empty data.
  if (!type || size < 0 || (!bytes && size > 0)) return false;
  std::string data(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
  for (auto& [name, value] : mEntries) {
    if (name == type) {
      // Replacing the bytes in place keeps the type's position in the list.
      value = std::move(data);
      return true;
    }
  }
  mEntries.emplace_back(type, std::move(data));
  return true;
}

// The pointer leads into mEntries, so it holds only until the entries change.
const std::string* CMemClipboard::Find(const char* type) const {
  if (!type) return nullptr;
  for (const auto& [name, value] : mEntries)
    if (name == type) return &value;
  return nullptr;
}

bool CMemClipboard::HasType(const char* type) {
  return Find(type) != nullptr;
}

Core::IConstBuffer* CMemClipboard::GetData(const char* type) {
  const std::string* value = Find(type);
  return value ? new CClipboardBuffer(*value) : nullptr;
}

Containers::IConstValueIterator<const char*>* CMemClipboard::GetTypes() {
  std::vector<std::string> types;
  types.reserve(mEntries.size());
  for (const auto& entry : mEntries) types.push_back(entry.first);
  return new CClipboardTypesIterator(std::move(types));
}

}  // namespace Orvel::System

#include "platform/windowing/CClipboard.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/clipboard/CClipboardParts.h"
#include "platform/x11/CXClipboard.h"

namespace Orvel::System {

namespace {

using GUI::X11::CXClipboard;

// What this library copied last, kept while the library stays loaded: the X selection goes with our last editor,
// or to whoever copies next, but every instance of ours still pastes this. Memory only, so unloading frees it
// without touching X.
struct CLocalCopy {
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> entries;  // type, bytes

  bool Has(const char* type) {
    const std::lock_guard<std::mutex> guard(lock);
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == type; });
  }
};

CLocalCopy& LocalCopy() {
  static CLocalCopy copy;
  return copy;
}

}  // namespace

CClipboard* CClipboard::GetSystemClipboard() {
  static CClipboard instance;
  return &instance;
}

void CClipboard::ReleaseSystemClipboard() {
  CXClipboard::ReleaseIfMade();
}

bool CClipboard::Clear() {
  {
    CLocalCopy& local = LocalCopy();
    const std::lock_guard<std::mutex> guard(local.lock);
    local.entries.clear();
  }
  return CXClipboard::Get().Clear();
}

bool CClipboard::SetData(const void* bytes, int size, const char* type) {
  if (size < 0) return false;
  // Kept only once the selection took it: a copy that failed is no copy.
  if (!CXClipboard::Get().SetData(type, bytes, static_cast<std::size_t>(size))) return false;
  CLocalCopy& local = LocalCopy();
  const std::lock_guard<std::mutex> guard(local.lock);
  std::string data(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
  for (auto& entry : local.entries) {
    if (entry.first == type) {
      entry.second = std::move(data);
      return true;
    }
  }
  if (local.entries.size() < CXClipboard::kMaxTargets) local.entries.emplace_back(type, std::move(data));
  return true;
}

bool CClipboard::HasType(const char* type) {
  if (type == nullptr || *type == '\0') return false;
  return LocalCopy().Has(type) || CXClipboard::Get().HasType(type, CXClipboard::kHostWaitNanoseconds);
}

Core::IConstBuffer* CClipboard::GetData(const char* type) {
  if (type == nullptr || *type == '\0') return nullptr;
  std::string bytes;
  // Whoever owns the selection copied last; our own copy serves when it does not offer the type.
  CXClipboard& selection = CXClipboard::Get();
  if (selection.GetData(type, bytes, CXClipboard::kHostWaitNanoseconds)) return new CClipboardBuffer(std::move(bytes));
  if (selection.HasType(type, CXClipboard::kHostWaitNanoseconds)) return nullptr;
  CLocalCopy& local = LocalCopy();
  const std::lock_guard<std::mutex> guard(local.lock);
  for (const auto& entry : local.entries)
    if (entry.first == type) return new CClipboardBuffer(std::string(entry.second));
  return nullptr;
}

Containers::IConstValueIterator<const char*>* CClipboard::GetTypes() {
  std::vector<std::string> types;
  const bool listed = CXClipboard::Get().GetTypes(types, CXClipboard::kHostWaitNanoseconds);
  CLocalCopy& local = LocalCopy();
  {
    const std::lock_guard<std::mutex> guard(local.lock);
    for (const auto& entry : local.entries)
      if (std::find(types.begin(), types.end(), entry.first) == types.end()) types.push_back(entry.first);
  }
  if (!listed && types.empty()) return nullptr;
  return new CClipboardTypesIterator(std::move(types));
}

}  // namespace Orvel::System

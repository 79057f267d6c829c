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
// but every instance of ours still pastes this as long as nobody took the clipboard since. Memory only, so unloading
// frees it without touching X.
struct CLocalCopy {
  std::mutex lock;
  Time since = CurrentTime;                                  // when the selection the copy went to was taken
  std::vector<std::pair<std::string, std::string>> entries;  // type, bytes
};

CLocalCopy& LocalCopy() {
  static CLocalCopy copy;
  return copy;
}

// Whether what this library copied last is what the clipboard holds now; forgotten once anybody copied since. Put
// back on the selection when we took it back for it, so that others read it too.
bool LocalCopyHolds() {
  CLocalCopy& local = LocalCopy();
  Time since = CurrentTime;
  {
    const std::lock_guard<std::mutex> guard(local.lock);
    if (local.entries.empty()) return false;
    since = local.since;
  }
  CXClipboard& selection = CXClipboard::Get();
  switch (selection.Reclaim(since)) {
    case CXClipboard::Standing::kCurrent:
    case CXClipboard::Standing::kUnknown:  // nobody can have taken a clipboard we cannot reach
      return true;
    case CXClipboard::Standing::kRetaken: {
      std::vector<std::pair<std::string, std::string>> entries;
      {
        const std::lock_guard<std::mutex> guard(local.lock);
        entries = local.entries;
      }
      for (const auto& entry : entries)
        selection.SetData(entry.first.c_str(), entry.second.data(), entry.second.size());
      return true;
    }
    case CXClipboard::Standing::kReplaced:
      break;
  }
  const std::lock_guard<std::mutex> guard(local.lock);
  if (local.since == since) local.entries.clear();
  return false;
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
  CXClipboard& selection = CXClipboard::Get();
  if (!selection.SetData(type, bytes, static_cast<std::size_t>(size))) return false;
  CLocalCopy& local = LocalCopy();
  const std::lock_guard<std::mutex> guard(local.lock);
  // What was kept under an earlier hold of the selection is no part of this copy.
  if (local.since != selection.GetOwnedSince()) {
    local.entries.clear();
    local.since = selection.GetOwnedSince();
  }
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
  if (LocalCopyHolds()) {
    CLocalCopy& local = LocalCopy();
    const std::lock_guard<std::mutex> guard(local.lock);
    return std::any_of(local.entries.begin(), local.entries.end(),
                       [&](const auto& entry) { return entry.first == type; });
  }
  return CXClipboard::Get().HasType(type, CXClipboard::kHostWaitNanoseconds);
}

Core::IConstBuffer* CClipboard::GetData(const char* type) {
  if (type == nullptr || *type == '\0') return nullptr;
  if (LocalCopyHolds()) {
    CLocalCopy& local = LocalCopy();
    const std::lock_guard<std::mutex> guard(local.lock);
    for (const auto& entry : local.entries)
      if (entry.first == type) return new CClipboardBuffer(std::string(entry.second));
    return nullptr;
  }
  // Whoever copied since: another instance, build, process or program.
  std::string bytes;
  if (CXClipboard::Get().GetData(type, bytes, CXClipboard::kHostWaitNanoseconds))
    return new CClipboardBuffer(std::move(bytes));
  return nullptr;
}

Containers::IConstValueIterator<const char*>* CClipboard::GetTypes() {
  std::vector<std::string> types;
  if (LocalCopyHolds()) {
    CLocalCopy& local = LocalCopy();
    const std::lock_guard<std::mutex> guard(local.lock);
    for (const auto& entry : local.entries) types.push_back(entry.first);
    return new CClipboardTypesIterator(std::move(types));
  }
  if (!CXClipboard::Get().GetTypes(types, CXClipboard::kHostWaitNanoseconds)) return nullptr;
  return new CClipboardTypesIterator(std::move(types));
}

}  // namespace Orvel::System

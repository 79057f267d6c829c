/*
 * Two small result objects that own what they were given: one exposes bytes as a buffer, the other
 * walks a list of type names.
 */
#pragma once
// The buffer and type list a clipboard hands out: copies, so they stay valid whatever the clipboard
// does afterwards.
#include <string>
#include <utility>
#include <vector>

#include "core/attributes/IConstValueIterator.h"
#include "core/clipboard/IConstBuffer.h"

namespace Orvel::System {

class CClipboardBuffer final : public Core::IConstBuffer {
 public:
  explicit CClipboardBuffer(std::string bytes) : mBytes(std::move(bytes)) {}
  const unsigned char* GetData() const override {
    // Empty bytes give null, so a reader has to test the pointer or the size before using the
    // data.
    return mBytes.empty() ? nullptr : reinterpret_cast<const unsigned char*>(mBytes.data());
  }
  int GetSize() const override { return static_cast<int>(mBytes.size()); }

 private:
  std::string mBytes;
};

class CClipboardTypesIterator final : public Containers::IConstValueIterator<const char*> {
 public:
  explicit CClipboardTypesIterator(std::vector<std::string> types) : mTypes(std::move(types)) {}
  bool IsDone() const override { return mIndex < 0; }
  void Close() override { mIndex = -1; }
  void First() override { mIndex = mTypes.empty() ? -1 : 0; }
  void Next() override {
    if (mIndex < 0) return;
    // Stepping past the last type sets the index to -1, the same state as a new or closed
    // iterator. Further Next calls then do nothing until First starts over.
    if (++mIndex >= static_cast<int>(mTypes.size())) mIndex = -1;
  }
  // "" when done.
  const char* Current() const override { return mIndex < 0 ? "" : mTypes[static_cast<std::size_t>(mIndex)].c_str(); }

 private:
  std::vector<std::string> mTypes;
  int mIndex = -1;
};

}  // namespace Orvel::System

/*
 * Stores each clipboard type with its bytes as a pair of strings and finds it by a linear search
 * on the type's name.
 */
#pragma once
// A clipboard inside the test process: types in the order they were first set, no system clipboard touched.
#include <string>
#include <utility>
#include <vector>

#include "core/clipboard/CClipboardParts.h"
#include "core/clipboard/IClipboard.h"

namespace OrvelTest {

class CMemClipboard final : public Orvel::System::IClipboard {
 public:
  bool Clear() override {
    mEntries.clear();
    return true;
  }

  // A refused call leaves the entries as they were. Setting a type again replaces its bytes in
  // place and so keeps its position.
  bool SetData(const void* bytes, int size, const char* type) override {
    if (!type || size < 0 || (!bytes && size > 0)) return false;
    std::string data(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
    for (auto& [name, value] : mEntries) {
      if (name == type) {
        value = std::move(data);
        return true;
      }
    }
    mEntries.emplace_back(type, std::move(data));
    return true;
  }

  bool HasType(const char* type) override { return Find(type) != nullptr; }

  // The reader gets a new buffer object, or null for an unknown type.
  Orvel::Core::IConstBuffer* GetData(const char* type) override {
    const std::string* value = Find(type);
    return value ? new Orvel::System::CClipboardBuffer(*value) : nullptr;
  }

  Orvel::Containers::IConstValueIterator<const char*>* GetTypes() override {
    std::vector<std::string> types;
    types.reserve(mEntries.size());
    for (const auto& entry : mEntries) types.push_back(entry.first);
    return new Orvel::System::CClipboardTypesIterator(std::move(types));
  }

 private:
  // The pointer leads into mEntries, so it holds only until the next SetData or Clear.
  const std::string* Find(const char* type) const {
    if (!type) return nullptr;
    for (const auto& [name, value] : mEntries)
      if (name == type) return &value;
    return nullptr;
  }

  std::vector<std::pair<std::string, std::string>> mEntries;
};

}  // namespace OrvelTest

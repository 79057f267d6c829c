#pragma once
// A clipboard inside this process: types in the order they were first set. Used where no system
// clipboard is wanted (tests, tools).
#include <string>
#include <utility>
#include <vector>

#include "core/clipboard/IClipboard.h"

namespace Orvel::System {

class CMemClipboard final : public IClipboard {
 public:
  bool Clear() override;
  bool SetData(const void* bytes, int size, const char* type) override;
  bool HasType(const char* type) override;
  Core::IConstBuffer* GetData(const char* type) override;
  Containers::IConstValueIterator<const char*>* GetTypes() override;

 private:
  const std::string* Find(const char* type) const;

  std::vector<std::pair<std::string, std::string>> mEntries;
};

}  // namespace Orvel::System

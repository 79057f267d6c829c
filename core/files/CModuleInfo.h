#pragma once
// Which loaded image (shared library or executable) a piece of code belongs to.

#include <memory>

namespace Orvel::System {

class CModuleInfo {
 public:
  // The image holding address (null: this code's own image), or null when the loader does not
  // know the address.
  static std::unique_ptr<CModuleInfo> LocateModule(const void* address = nullptr);

  // When the loader does not know the address, the base stays the address and the path is the
  // main executable's.
  explicit CModuleInfo(const void* address);
  ~CModuleInfo();
  CModuleInfo(const CModuleInfo&) = delete;
  CModuleInfo& operator=(const CModuleInfo&) = delete;

  const char* GetPath() const { return mPath != nullptr ? mPath : ""; }
  const void* GetBaseAddress() const { return mBase; }
  // The part of the path after its last "/" (not a copy).
  const char* GetFileName() const;

 private:
  const void* mBase;
  char* mPath = nullptr;
};

}  // namespace Orvel::System

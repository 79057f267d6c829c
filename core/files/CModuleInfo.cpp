/*
 * Asks the dynamic loader which image contains an address and keeps that image's base and an owned
 * copy of its path. LocateModule looks the address up first and hands the base to the constructor,
 * which repeats the lookup to get the path.
 */
#include "core/files/CModuleInfo.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "core/files/FileSystem.h"

namespace Orvel::System {

namespace {
char* MainExecutablePath() {
  // The link's length is unknown up front: grow until it fits.
  for (std::size_t size = 256; size <= 65536; size *= 2) {
    char* buffer = new char[size];
    const ssize_t length = readlink("/proc/self/exe", buffer, size);
    if (length < 0) {
      delete[] buffer;
      return nullptr;
    }
    // readlink cuts silently and adds no terminator, so a completely filled buffer counts as too
    // short: 255 bytes fit in 256, but 256 bytes mean a retry with 512.
    if (static_cast<std::size_t>(length) < size) {
      buffer[length] = '\0';
      return buffer;
    }
    delete[] buffer;
  }
  return nullptr;
}
}  // namespace

std::unique_ptr<CModuleInfo> CModuleInfo::LocateModule(const void* address) {
  if (address == nullptr) address = reinterpret_cast<const void*>(&CModuleInfo::LocateModule);
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fbase == nullptr) return nullptr;
  return std::make_unique<CModuleInfo>(info.dli_fbase);
}

CModuleInfo::CModuleInfo(const void* address) : mBase(address) {
  Dl_info info{};
  if (address != nullptr && dladdr(address, &info) != 0 && info.dli_fbase != nullptr) {
    mBase = info.dli_fbase;
    // The loader owns dli_fname, so a copy is kept for the destructor's delete[].
    if (info.dli_fname != nullptr && *info.dli_fname != '\0') mPath = DuplicateText(info.dli_fname);
    return;
  }
  mPath = MainExecutablePath();
}

CModuleInfo::~CModuleInfo() {
  delete[] mPath;
}

const char* CModuleInfo::GetFileName() const {
  if (mPath == nullptr) return "";
  const char* slash = std::strrchr(mPath, '/');
  return slash != nullptr ? slash + 1 : mPath;
}

}  // namespace Orvel::System

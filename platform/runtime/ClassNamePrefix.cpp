#include "platform/runtime/ClassNamePrefix.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace Orvel::GUI::PlatformGUIUtils {

const std::string& MakeClassNamePrefix() {
  static const std::string prefix = [] {
    Dl_info info{};
    const void* base = nullptr;
    // Any function of this image finds the image; its base address differs between loaded copies.
    if (dladdr(reinterpret_cast<const void*>(&MakeClassNamePrefix), &info) != 0) base = info.dli_fbase;
    char text[50];
    std::snprintf(text, sizeof text, "%p_", base);
    return std::string(text);
  }();
  return prefix;
}

char* GetClassNamePrefix(const char* name) {
  if (!name) return nullptr;
  const std::string full = GetPrefixedName(name);
  char* result = new char[full.size() + 1];
  std::memcpy(result, full.c_str(), full.size() + 1);
  return result;
}

std::string GetPrefixedName(const char* name) {
  if (!name) return {};
  return MakeClassNamePrefix() + name;
}

}  // namespace Orvel::GUI::PlatformGUIUtils

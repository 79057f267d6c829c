/*
 * Asks the dynamic linker which loaded image holds one of its own functions and derives names from
 * the answer: the base address gives the prefix, the file path gives the stem. Both are worked out
 * on first call and kept in function-local statics.
 */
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
  // One more than the length, for the terminating zero that memcpy copies along.
  char* result = new char[full.size() + 1];
  std::memcpy(result, full.c_str(), full.size() + 1);
  return result;
}

const std::string& GetModuleStem() {
  static const std::string stem = [] {
    Dl_info info{};
    std::string path;
    if (dladdr(reinterpret_cast<const void*>(&GetModuleStem), &info) != 0 && info.dli_fname != nullptr)
      path = info.dli_fname;
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // Cuts at the first dot, not the last: "/opt/Foo.so.1" becomes "Foo.so.1", then "Foo". A name
    // starting with a dot ends up empty and takes the fallback.
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    return name.empty() ? std::string("Orvel") : name;
  }();
  return stem;
}

std::string GetPrefixedName(const char* name) {
  if (!name) return {};
  return MakeClassNamePrefix() + name;
}

}  // namespace Orvel::GUI::PlatformGUIUtils

/*
 * Loads a shared object through dlopen and looks up its exported symbols by name, keeping the
 * library handle in a small heap record.
 */
#include "core/files/ModuleUtils.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace Orvel::System::ModuleUtils {

struct CBundle {
  void* handle;
};

CBundle* LoadBundle(const char* path) {
  if (path == nullptr || path[0] != '/') return nullptr;
  char resolved[PATH_MAX];
  // Resolves links and ".." first, so that the type check and dlopen are given the same final
  // path.
  if (realpath(path, resolved) == nullptr) return nullptr;
  struct stat st;
  if (stat(resolved, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  void* handle = dlopen(resolved, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  return new CBundle{handle};
}

void* GetBundleFunction(const CBundle* bundle, const char* name) {
  if (bundle == nullptr || name == nullptr) return nullptr;
  return dlsym(bundle->handle, name);
}

void ReleaseBundle(CBundle* bundle) {
  delete bundle;
}

}  // namespace Orvel::System::ModuleUtils

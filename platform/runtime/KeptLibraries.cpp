#include "platform/runtime/KeptLibraries.h"

#include <dlfcn.h>

namespace Orvel::System {

void KeepLeakyLibrariesLoaded() {
  // The pixel library's initialiser allocates its table of implementations (about 12 KB) and has no finaliser.
  // The text libraries register their object types once per process with the type system, which can neither
  // forget them nor take them again from a copy loaded anew: unloaded with the editor's library and loaded again,
  // their next use waits for good. Only a library already loaded (a dependency of the drawing code) is marked;
  // none is loaded here.
  static const char* const kLibraries[] = {"libpixman-1.so.0",       "libpango-1.0.so.0",   "libpangoft2-1.0.so.0",
                                           "libpangocairo-1.0.so.0", "libgobject-2.0.so.0", "libglib-2.0.so.0",
                                           "libgio-2.0.so.0",        "libharfbuzz.so.0"};
  for (const char* name : kLibraries) dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace Orvel::System

#include "platform/runtime/KeptLibraries.h"

#include <dlfcn.h>

namespace Orvel::System {

void KeepLeakyLibrariesLoaded() {
  // The pixel library's initialiser allocates its table of implementations (about 12 KB) and has no finaliser.
  // Only a library already loaded (a dependency of the drawing code) is marked; none is loaded here.
  static const char* const kLibraries[] = {"libpixman-1.so.0"};
  for (const char* name : kLibraries) dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace Orvel::System

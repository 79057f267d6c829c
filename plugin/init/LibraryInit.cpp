#include "plugin/init/LibraryInit.h"

#include "plugin/registry/SerializableClasses.h"

namespace Orvel::Audio::Plugin {

bool InitializeLibrary() {
  // Linux has no Objective-C selectors to cache; the editor's process-wide tables come with the editor.
  return RegisterSerializableClasses();
}

}  // namespace Orvel::Audio::Plugin

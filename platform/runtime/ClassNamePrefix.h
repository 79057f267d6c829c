#pragma once
// Names that must stay apart between two copies of the library loaded into one host (X atoms,
// WM_CLASS, view kinds) carry the load address of this copy: "<address>_".
#include <string>

namespace Orvel::GUI::PlatformGUIUtils {

// The prefix of this library image, made once (thread-safe) and kept until the image is unloaded.
const std::string& MakeClassNamePrefix();
// A new text, the prefix followed by name, that the caller deletes with delete[]; null for a null name.
char* GetClassNamePrefix(const char* name);
// The same as a string; empty for a null name.
std::string GetPrefixedName(const char* name);
// The name of this library image's file without its folder and extension ("TovraEQStereo" for
// ".../TovraEQStereo.so"), what task bars show of our windows; "Orvel" when it cannot be told.
const std::string& GetModuleStem();

}  // namespace Orvel::GUI::PlatformGUIUtils

#pragma once
// Loading the shared object of another plug-in. Which paths may be loaded at all (VST folders or
// a file the user picked) is the caller's decision; this layer only refuses what is not an
// absolute path to a regular file.

namespace Orvel::System::ModuleUtils {

struct CBundle;

// Null for a null, empty or relative path, a path that is not a regular file, or a library
// that does not load. Loaded with RTLD_NOW | RTLD_LOCAL.
CBundle* LoadBundle(const char* path);
// The exported symbol of that name, or null.
void* GetBundleFunction(const CBundle* bundle, const char* name);
// Frees the reference; the library stays loaded, as callers may still hold its functions.
void ReleaseBundle(CBundle* bundle);

}  // namespace Orvel::System::ModuleUtils

#pragma once
// What a plug-in library sets up once when it is loaded, before the host can call its entry.
//
// Static initialisers in a static library's objects run only when the linker keeps those objects,
// and it drops any object nothing refers to. So the library entry unit, which is linked into the
// plug-in directly, calls this from its own static initialiser and again from the entry itself.

namespace Orvel::Audio::Plugin {

// Registers the serializable classes. Runs its work once; later calls return at once.
// True when the registry holds every registration.
bool InitializeLibrary();

}  // namespace Orvel::Audio::Plugin

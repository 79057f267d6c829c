#pragma once
// Whether a plug-in path that came from outside (a state, a preset, a paste) may be loaded. Loading
// runs the library's code, so only libraries in the places the user trusts qualify.
namespace Orvel::Audio::VSTHost {

// True when path is absolute, has no ".." component, names (as a real path) a regular ELF file with
// the plug-in extension, and that real path lies in one of the VST folders, or under folderPreference
// when the user picked that folder in a folder dialog, or is a file the user picked in "Load VST...".
bool IsTrustedPluginPath(const char* path, const char* folderPreference);

}  // namespace Orvel::Audio::VSTHost

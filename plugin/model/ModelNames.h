#pragma once
// Where a model's name may end up in a file name or as an XML element name. A model's name comes from its file,
// which the user may have edited, and the documents written under it must stay inside their folder and read back.
#include <string>

namespace Orvel::Audio::Plugin::ModelNames {

// One path component that names a file of its own: not empty, no "/", no leading ".", at most 251 bytes (room
// for ".xml").
bool IsPlainFileName(const char* name);
// A name our XML documents can hold as an element name and read back.
bool IsXmlName(const char* name);
// The last component of a path ("" for none).
std::string LastComponent(const char* path);

// The global store of a model named name loaded from modelFile: the state file's name (in the preferences folder)
// and the key of the model's object in it. The name serves for each where it is safe; otherwise the model file's
// name does, as for an unnamed model, and a key that is still unusable becomes "model".
void GetGlobalStateNames(const char* name, const char* modelFile, std::string& fileName, std::string& key);

// The key of a plug-in model's object in the engine's state: its name when usable, else "model".
std::string GetStateKey(const char* name);

}  // namespace Orvel::Audio::Plugin::ModelNames

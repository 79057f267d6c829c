#include "plugin/presets/CXMLPresetFile.h"

#include "core/files/CFilePath.h"
#include "plugin/presets/CAudioPluginPresets.h"

namespace Orvel::Audio::Plugin {

void CXMLPresetFile::SetFile(int index, const char* path) {
  mIndex = index;
  mPath = path;
  char* name = System::CFilePath(path).GetFileNameWithoutExtension();
  mName = name;
  delete[] name;
}

bool CXMLPresetFile::Load() {
  return mPresets != nullptr && mPresets->LoadPresetAt(mIndex, mPath.GetText());
}

}  // namespace Orvel::Audio::Plugin

/*
 * Ties a preset's path and index to the CAudioPluginPresets that loads it. SetPlugin and SetFile
 * both come before Load, which returns false without an owner. Copies point to the same owner, and
 * each is counted in sCopies.
 */
#include "plugin/presets/CXMLPresetFile.h"

#include "core/files/CFilePath.h"
#include "plugin/presets/CAudioPluginPresets.h"

namespace Orvel::Audio::Plugin {

CXMLPresetFile::CXMLPresetFile(const CXMLPresetFile& other)
    : mPresets(other.mPresets), mIndex(other.mIndex), mPath(other.mPath), mName(other.mName) {
  sCopies.fetch_add(1, std::memory_order_relaxed);
}

CXMLPresetFile& CXMLPresetFile::operator=(const CXMLPresetFile& other) {
  if (this != &other) {
    mPresets = other.mPresets;
    mIndex = other.mIndex;
    mPath = other.mPath;
    mName = other.mName;
    sCopies.fetch_add(1, std::memory_order_relaxed);
  }
  return *this;
}

void CXMLPresetFile::SetFile(int index, const char* path) {
  mIndex = index;
  mPath = path;
  char* name = System::CFilePath(path).GetFileNameWithoutExtension();
  mName = name;
  // Freed only after mName has taken the text.
  delete[] name;
}

bool CXMLPresetFile::Load() {
  return mPresets != nullptr && mPresets->LoadPresetAt(mIndex, mPath.GetText());
}

}  // namespace Orvel::Audio::Plugin

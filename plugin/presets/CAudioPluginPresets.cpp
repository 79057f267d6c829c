#include "plugin/presets/CAudioPluginPresets.h"

#include <cstdio>
#include <cstring>

#include "core/files/CFilePath.h"
#include "core/xml/CXmlDataObject.h"
#include "dsp/info/CLegacyPresets.h"
#include "plugin/legacy/CAudioPluginLegacyPresets.h"

namespace Orvel::Audio::Plugin {

namespace {

using Core::CAutoLock;

// A preset document is read whole before anything changes, and only a "Preset" root is taken.
bool ReadPresetDocument(const char* path, Serialization::CXmlDataObject& document) {
  return path != nullptr && document.LoadFromFile(path) &&
         std::strcmp(document.GetRootName(), CAudioPluginPresets::kPresetRoot) == 0;
}

// The first preset named "Default" among the items of the tree's top level.
IPreset* FindDefault(CPresetFolder& tree, Containers::IVector<IPreset>& list) {
  Containers::IVector<int>& items = tree.GetItems();
  for (int i = 0; i < items.GetCount(); ++i) {
    const int position = items.Get(i);
    if (position < 0 || position >= list.GetCount()) continue;
    IPreset& preset = list.Get(position);
    if (std::strcmp(preset.GetName(), CAudioPluginPresets::kDefaultPresetName) == 0) return &preset;
  }
  return nullptr;
}

}  // namespace

CAudioPluginPresets::CAudioPluginPresets(IPresetsHost& host)
    : mHost(host),
      mProgramName("Default Settings"),
      mFactoryPresets(std::make_unique<CXMLPresetFiles>()),
      mFactoryTree("Factory Presets"),
      mUserTree("User Presets") {}

CAudioPluginPresets::~CAudioPluginPresets() = default;

void CAudioPluginPresets::InitFactoryPresets(const DSP::ILegacyPresets* legacy, const char* factoryFolder) {
  CAutoLock lock(mLock);
  mFactoryTree.Clear();
  mDefaultPreset = nullptr;
  if (legacy != nullptr && legacy->GetCount() > 0) {
    mLegacy = legacy;
    auto presets = std::make_unique<CAudioPluginLegacyPresets>(this);
    for (int i = 0; i < presets->GetCount(); ++i) mFactoryTree.AddItem(i);
    mFactoryPresets = std::move(presets);
  } else {
    mLegacy = nullptr;
    auto files = std::make_unique<CXMLPresetFiles>();
    ScanPresetFolder(factoryFolder, mFactoryTree, *files, this, 0);
    mFactoryPresets = std::move(files);
  }
  // The user presets are numbered after the factory ones.
  mUserStamps.clear();
}

void CAudioPluginPresets::SetUserPresetsFolder(const char* folder) {
  CAutoLock lock(mLock);
  mUserFolder = folder;
}

Containers::IVector<IPreset>& CAudioPluginPresets::GetFactoryPresets() {
  return *mFactoryPresets;
}
Containers::IFolder<int>& CAudioPluginPresets::GetFactoryPresetsTree() {
  return mFactoryTree;
}
Containers::IFolder<int>& CAudioPluginPresets::GetUserPresetsTree() {
  return mUserTree;
}

void CAudioPluginPresets::RefreshPresets() {
  CAutoLock lock(mLock);
  // A folder of thousands of presets is read again only when one of its folders changed.
  if (mUserScans > 0 && mScannedUserFolder == mUserFolder && PresetFoldersUnchanged(mUserStamps)) return;
  mDefaultPreset = nullptr;
  mUserPresets.SetSize(0, true);
  mUserTree.Clear();
  ScanPresetFolder(mUserFolder.GetText(), mUserTree, mUserPresets, this, mFactoryPresets->GetCount(), &mUserStamps);
  mScannedUserFolder = mUserFolder;
  ++mUserScans;
  mDefaultPreset = FindDefault(mUserTree, mUserPresets);
  if (mDefaultPreset == nullptr) mDefaultPreset = FindDefault(mFactoryTree, *mFactoryPresets);
}

char* CAudioPluginPresets::GetProgramName() const {
  CAutoLock lock(mLock);
  return mProgramName.Duplicate();
}

void CAudioPluginPresets::Step(int delta) {
  CAutoLock lock(mLock);
  const int factoryCount = mFactoryPresets->GetCount();
  const int total = factoryCount + mUserPresets.GetCount();
  // With no presets at all there is nothing to select.
  if (total == 0) return;
  int index = mCurrentPreset + delta;
  if (index >= total) {
    index = 0;
  } else if (index < 0) {
    index = total - 1;
  }
  // Moved before loading, so a preset that fails to load is stepped over next time.
  mCurrentPreset = index;
  IPreset& preset = index < factoryCount ? mFactoryPresets->Get(index) : mUserPresets.Get(index - factoryCount);
  preset.Load();
}

void CAudioPluginPresets::SetCurrentPreset(int index) {
  {
    CAutoLock lock(mLock);
    mCurrentPreset = index;
    const int factoryCount = mFactoryPresets->GetCount();
    if (index >= 0 && index < factoryCount) {
      mProgramName = mFactoryPresets->Get(index).GetName();
    } else if (index >= factoryCount && index - factoryCount < mUserPresets.GetCount()) {
      mProgramName = mUserPresets.Get(index - factoryCount).GetName();
    }
  }
  mProgramChanged.Notify();
}

void CAudioPluginPresets::SetProgramName(const char* name) {
  CAutoLock lock(mLock);
  mProgramName = name;
}

bool CAudioPluginPresets::LoadPresetAt(int index, const char* path) {
  Serialization::CXmlDataObject document(kPresetRoot, 0);
  if (!ReadPresetDocument(path, document)) return false;
  SetCurrentPreset(index);
  return mHost.DeSerializeState(document);
}

bool CAudioPluginPresets::LoadPresetFile(const char* path) {
  Serialization::CXmlDataObject document(kPresetRoot, 0);
  if (!ReadPresetDocument(path, document)) return false;
  return mHost.DeSerializeState(document);
}

bool CAudioPluginPresets::SavePresetFile(const char* path) {
  if (path == nullptr || path[0] == 0) return false;
  {
    CAutoLock lock(mLock);
    char* name = System::CFilePath(path).GetFileNameWithoutExtension();
    mProgramName = name;
    delete[] name;
  }
  Serialization::CXmlDataObject document(kPresetRoot, 0);
  bool saved = mHost.SerializeState(document);
  if (saved) saved = document.SaveToFile(path);
  RefreshPresets();
  mProgramChanged.Notify();
  return saved;
}

bool CAudioPluginPresets::DefaultPresetPath(Core::CCharString& path) const {
  CAutoLock lock(mLock);
  // Without a user folder the name alone would land in whatever the host's working folder is.
  if (mUserFolder.Length() == 0) return false;
  System::CFilePath file(mUserFolder.GetText());
  file.Append(kDefaultPresetFile);
  path = file.GetText();
  return true;
}

bool CAudioPluginPresets::SaveDefaultPreset() {
  Core::CCharString path;
  return DefaultPresetPath(path) && SavePresetFile(path.GetText());
}

void CAudioPluginPresets::DeleteDefaultPreset() {
  Core::CCharString path;
  if (DefaultPresetPath(path)) std::remove(path.GetText());
  RefreshPresets();
}

bool CAudioPluginPresets::LoadDefaultPreset() {
  CAutoLock lock(mLock);
  if (mDefaultPreset != nullptr) return mDefaultPreset->Load();
  mHost.ResetInputs();
  return true;
}

}  // namespace Orvel::Audio::Plugin

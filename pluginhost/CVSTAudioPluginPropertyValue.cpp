/*
 * Handles a plug-in from two sources: one the user picks, which LoadPlugin loads at once into this
 * value, and one named by saved data, which DeSerialize only notes through DeferStored.
 * LoadStoredPlugin later loads the noted one into a record shared by the copies, so the first
 * caller loads it for the others too. Other methods ask for the plug-in through GetPlugin or
 * GetLoaded and so need not know its source. State read while no plug-in was loaded waits in
 * mUnreadState until it can be handed over or saved again.
 */
#include "pluginhost/CVSTAudioPluginPropertyValue.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "core/runtime/INamedObjectsFactory.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/IDataStream.h"
#include "pluginhost/PluginPathGate.h"
#include "pluginhost/VSTHost.h"

namespace Orvel::Audio::PluginHost {

namespace VSTAudioPluginPropertyValueDetail {

// A new[] text from the path API, freed on leaving.
using Text = std::unique_ptr<char[]>;

const char* const kFolderPreference = "vst_plugins_path";

}  // namespace VSTAudioPluginPropertyValueDetail

// Shared by the copies of one value. The lock makes loaders wait for each other, tried limits them
// to one attempt, and loaded gives the result to readers that take no lock. Once set, loaded stays
// the same until the last copy lets go of the record.
struct CVSTAudioPluginPropertyValue::CStoredPlugin {
  CStoredPlugin() = default;
  CStoredPlugin(const CStoredPlugin&) = delete;
  CStoredPlugin& operator=(const CStoredPlugin&) = delete;
  ~CStoredPlugin() {
    if (PluginHolder* holder = loaded.load()) holder->Release();
  }

  std::mutex lock;
  std::atomic<bool> tried{false};
  std::atomic<PluginHolder*> loaded{nullptr};
  // Written before loaded is published, so it may be read only after loaded was seen to be
  // non-null.
  int32_t loadedId = 0;
};

CVSTAudioPluginPropertyValue::CVSTAudioPluginPropertyValue(const CVSTAudioPluginPropertyValue& other)
    : CAudioPluginPropertyValue(other),
      mPath(other.mPath),
      mPluginId(other.mPluginId),
      mPreference(other.mPreference),
      mUnreadState(other.mUnreadState),
      mStored(other.mStored) {
  // The copied pointer needs a reference of its own, since each destructor releases one.
  if (mPreference != nullptr) mPreference->Retain();
}

CVSTAudioPluginPropertyValue::~CVSTAudioPluginPropertyValue() {
  if (mPreference != nullptr) mPreference->Release();
}

const void* CVSTAudioPluginPropertyValue::GetInterface(const char* interfaceId) const {
  return const_cast<CVSTAudioPluginPropertyValue*>(this)->GetInterface(interfaceId);
}

void* CVSTAudioPluginPropertyValue::GetInterface(const char* interfaceId) {
  if (interfaceId != nullptr && std::strcmp(interfaceId, ClassId) == 0) return this;
  return CAudioPluginPropertyValue::GetInterface(interfaceId);
}

// A loaded plug-in names itself; otherwise the file name stands in, so a missing one can still be
// recognised.
Core::CCharString CVSTAudioPluginPropertyValue::GetName() const {
  if (Plugin::IAudioPlugin* plugin = GetLoaded()) return Core::CCharString(plugin->GetInfo().GetName());
  System::CFilePath path(mPath.GetText());
  return Core::CCharString(path.GetFileNameWithoutExtension(), true);
}

void CVSTAudioPluginPropertyValue::ConnectPreferences(Runtime::INamedObjectsFactory& factory,
                                                      std::nullptr_t /*unused*/) {
  using VSTAudioPluginPropertyValueDetail::kFolderPreference;
  if (mPreference != nullptr) return;
  void* created = factory.Create(kFolderPreference, kStringInterfaceId);
  if (created == nullptr) {
    Core::CCharString x64(kFolderPreference);
    x64.Append("_x64");
    created = factory.Create(x64.GetText(), kStringInterfaceId);
  }
  // With neither preference available mPreference stays null, and GetPluginsFolder uses the
  // default folder.
  if (created == nullptr) return;
  // The factory answers the string interface's object: a writable string, read here only.
  const DataModel::Objects::IConstCaptureString* text = static_cast<DataModel::Objects::ICaptureString*>(created);
  mPreference = new FolderPreferenceHolder(text);
}

void CVSTAudioPluginPropertyValue::DisconnectPreferences() {
  if (mPreference == nullptr) return;
  mPreference->Release();
  // Cleared so that the destructor does not release it a second time and ConnectPreferences can
  // run again.
  mPreference = nullptr;
}

System::CFilePath CVSTAudioPluginPropertyValue::GetPluginsFolder() const {
  System::CFilePath folder;
  if (mPreference != nullptr) {
    Core::CAutoLock lock(mPreferenceLock);
    folder = System::CFilePath(mPreference->Get()->GetValue());
  }
  // An empty preference counts as unset: relative paths could never be found again under "".
  if (folder.GetText()[0] == '\0') folder = System::CFilePath(VSTHost::GetDefaultVSTPluginsFolder().GetText());
  folder.Normalize();
  return folder;
}

Core::IRefCountItem<Plugin::IAudioPlugin*>* CVSTAudioPluginPropertyValue::GetPlugin() const {
  if (Core::IRefCountItem<Plugin::IAudioPlugin*>* own = CAudioPluginPropertyValue::GetPlugin()) return own;
  // Acquire pairs with the release store in LoadStoredPlugin, so the holder is seen fully built.
  return mStored != nullptr ? mStored->loaded.load(std::memory_order_acquire) : nullptr;
}

// The id reported by the loaded plug-in wins, because mPluginId still holds the one from the data.
int32_t CVSTAudioPluginPropertyValue::CurrentPluginId() const {
  if (mStored != nullptr && mStored->loaded.load(std::memory_order_acquire) != nullptr) return mStored->loadedId;
  return mPluginId;
}

bool CVSTAudioPluginPropertyValue::LoadPlugin(const char* path, int32_t shellId) {
  mPath = path != nullptr ? path : "";
  mUnreadState.reset();
  // Drops only this value's link; other copies keep the record and the plug-in in it.
  mStored.reset();
  SetPlugin(nullptr);
  Plugin::IAudioPlugin* plugin = mPath.Length() > 0 ? VSTHost::LoadVSTPlugin(mPath.GetText(), shellId) : nullptr;
  if (plugin == nullptr) {
    // The path is kept after a failure, so a non-empty one makes IsMissing true.
    mPluginId = 0;
    return false;
  }
  mPluginId = VSTHost::GetUniqueID(*plugin);
  SetPlugin(plugin);
  // A rate of -1 means Init has not supplied a configuration yet, so there is nothing to send.
  if (GetAudioInfo().sampleRate != -1.0) SendToProcessor(true);
  return true;
}

void CVSTAudioPluginPropertyValue::DeferStored(const Core::CCharString& path, int32_t id) {
  SetPlugin(nullptr);
  mPath = path;
  mPluginId = path.Length() > 0 ? id : 0;
  mUnreadState.reset();
  // A new record allows a new attempt and leaves copies that share the old one undisturbed.
  mStored = path.Length() > 0 ? std::make_shared<CStoredPlugin>() : nullptr;
}

bool CVSTAudioPluginPropertyValue::IsLoadPending() const {
  return mStored != nullptr && !mStored->tried.load();
}

bool CVSTAudioPluginPropertyValue::LoadStoredPlugin() {
  if (GetLoaded() != nullptr) return true;
  if (mStored == nullptr) return false;
  const std::lock_guard<std::mutex> guard(mStored->lock);
  // A caller that waited for the lock finds tried set and reports the first one's result. A failed
  // attempt is not repeated until DeferStored makes a new record.
  if (mStored->tried.exchange(true)) return GetLoaded() != nullptr;
  Core::CCharString preference;
  if (mPreference != nullptr) {
    Core::CAutoLock lock(mPreferenceLock);
    preference = mPreference->Get()->GetValue();
  }
  // Asked before loading, because opening a library can already run code in it. A refusal counts
  // as the one attempt.
  if (!VSTHost::IsTrustedPluginPath(mPath.GetText(), preference.GetText())) return false;
  Plugin::IAudioPlugin* plugin = VSTHost::LoadVSTPlugin(mPath.GetText(), mPluginId);
  if (plugin == nullptr) return false;
  mStored->loadedId = VSTHost::GetUniqueID(*plugin);
  mStored->loaded.store(new PluginHolder(plugin), std::memory_order_release);
  if (GetAudioInfo().sampleRate != -1.0) SendToProcessor(true);
  if (mUnreadState != nullptr) {
    // The kept keys go through a stream in memory, since the plug-in takes its state from a
    // reader.
    Serialization::CMemDataObject kept;
    kept.WriteObject("plugin", *mUnreadState);
    kept.ReadObject("plugin", *plugin);
  }
  return true;
}

bool CVSTAudioPluginPropertyValue::Serialize(Serialization::IWriteDataStream& writer) const {
  using VSTAudioPluginPropertyValueDetail::Text;
  writer.WriteString("type", "vst");
  System::CFilePath path(mPath.GetText());
  path.MakeRelative(GetPluginsFolder().GetText());
  Text folderPart(path.GetFolder());
  Text name(path.GetFileNameWithoutExtension());
  // The extension is left out and added again on reading. With the folder "/vst",
  // "/vst/fx/Echo.so" is stored as "fx/Echo".
  std::string stored = folderPart != nullptr ? folderPart.get() : "";
  stored += name != nullptr ? name.get() : "";
  writer.WriteString("path", stored.c_str());
  writer.WriteInt("pluginID", CurrentPluginId());
  Plugin::IAudioPlugin* plugin = GetLoaded();
  const bool saved = plugin != nullptr || mUnreadState != nullptr;
  writer.WriteBool("savedState", saved);
  // The loaded plug-in comes first, as its state may have moved on since mUnreadState was handed
  // to it.
  if (plugin != nullptr) {
    writer.WriteObject("plugin", *plugin);
  } else if (mUnreadState != nullptr) {
    writer.WriteObject("plugin", *mUnreadState);
  }
  return true;
}

bool CVSTAudioPluginPropertyValue::DeSerialize(const Serialization::IReadDataStream& reader) {
  using VSTAudioPluginPropertyValueDetail::Text;
  char* typeText = nullptr;
  reader.ReadString("type", typeText);
  delete[] typeText;
  char* pathText = nullptr;
  const bool pathRead = reader.ReadString("path", pathText);
  const Text readPath(pathText);
  int id = 0;
  const bool idRead = reader.ReadInt("pluginID", id);

  // Data without a path keeps the current one, while an empty path clears it and so names no
  // plug-in.
  Core::CCharString candidate = mPath;
  if (pathRead) {
    candidate.Clear();
    if (readPath != nullptr && readPath[0] != '\0') {
      System::CFilePath absolute(readPath.get());
      absolute.MakeAbsolute(GetPluginsFolder().GetText());
      candidate = absolute.GetText();
      candidate.Append(".");
      candidate.Append(VSTHost::GetVSTPluginExtension());
    }
  }
  // A missing plug-in is tried again; a loaded one is kept when the data names it.
  if ((pathRead || idRead) && (candidate != mPath || id != CurrentPluginId() || GetLoaded() == nullptr))
    DeferStored(candidate, id);

  bool saved = false;
  bool result = pathRead;
  if (!reader.ReadBool("savedState", saved)) {
    // A partial stream may leave the flag out, so its "plugin" object is looked for anyway.
    saved = reader.IsPartial();
    result = false;
  }
  if (Plugin::IAudioPlugin* plugin = GetLoaded()) {
    if (saved && !reader.ReadObject("plugin", *plugin)) result = false;
  } else if (IsMissing() && saved) {
    // Read into a new object because copies may share the current one, which is replaced only on
    // success.
    auto state = std::make_shared<CKeptPluginState>();
    if (reader.ReadObject("plugin", *state)) mUnreadState = std::move(state);
  }
  return result || reader.IsPartial();
}

}  // namespace Orvel::Audio::PluginHost

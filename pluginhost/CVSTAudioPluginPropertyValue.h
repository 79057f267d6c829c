#pragma once
// A hosted VST plug-in as a custom property value: where it is, its identifier, the loaded plug-in
// (shared by every copy) and the folder preference its stored path is relative to.
#include <cstdint>
#include <memory>

#include "core/files/CFilePath.h"
#include "core/threads/CCriticalSection.h"
#include "datamodel/objects/CCaptureString.h"
#include "pluginhost/CAudioPluginPropertyValue.h"
#include "pluginhost/CKeptPluginState.h"

namespace Orvel::Audio::PluginHost {

using FolderPreferenceHolder = Core::MTRefCountItem<const DataModel::Objects::IConstCaptureString*,
                                                    Core::OwnedPtr<const DataModel::Objects::IConstCaptureString>>;

class CVSTAudioPluginPropertyValue : public CAudioPluginPropertyValue {
 public:
  static constexpr const char* ClassId = "{37B3E375-2258-4189-8507-350088B68F4C}";
  // The interface under which the folder preference is asked for.
  static constexpr const char* kStringInterfaceId = "{1D41C51D-D802-4836-BFC9-14D33EDE6974}";

  CVSTAudioPluginPropertyValue() = default;
  // Shares the plug-in and the folder preference.
  CVSTAudioPluginPropertyValue(const CVSTAudioPluginPropertyValue& other);
  CVSTAudioPluginPropertyValue& operator=(const CVSTAudioPluginPropertyValue&) = delete;
  ~CVSTAudioPluginPropertyValue() override;

  const void* GetInterface(const char* interfaceId) const override;
  void* GetInterface(const char* interfaceId) override;
  IDynamicPropertyValue* Clone() const override { return new CVSTAudioPluginPropertyValue(*this); }
  bool IsEqual(const IDynamicPropertyValue& other) const override { return false; }
  Core::CCharString GetName() const override;
  // The folder preference "vst_plugins_path", else "vst_plugins_path_x64"; nothing when connected.
  void ConnectPreferences(Runtime::INamedObjectsFactory& factory, std::nullptr_t unused) override;
  void DisconnectPreferences() override;
  const char* GetClassId() const override { return ClassId; }
  // "type", "path" (relative to the plug-ins folder when inside it, without extension), "pluginID",
  // "savedState" and the plug-in's own "plugin" state. A missing plug-in writes back what it was given.
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // Reading never loads the plug-in it names (a host that only scans must not run a library a preset
  // names): the value keeps what it read, written back unchanged, until LoadStoredPlugin.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;
  // The own plug-in, else the one loaded for every copy of the same stored data.
  Core::IRefCountItem<Plugin::IAudioPlugin*>* GetPlugin() const override;

  // Loads the plug-in stored data named, once for all copies of the value read from that data, when its path
  // passes the plug-in path gate, and gives it its stored state; true when a plug-in is loaded afterwards.
  // Called by whoever needs the plug-in, on the thread its editor uses.
  bool LoadStoredPlugin();
  // Stored data named a plug-in that nobody has tried to load yet.
  bool IsLoadPending() const;

  // Loads the plug-in the user chose (shellId selects inside a shell); true when one is loaded.
  bool LoadPlugin(const char* path, int32_t shellId);
  // The folder preference when set and not empty, else the default plug-ins folder; normalized.
  System::CFilePath GetPluginsFolder() const;

  const char* GetPath() const { return mPath.GetText(); }
  int32_t GetPluginId() const { return mPluginId; }
  // A plug-in is named but not loaded.
  bool IsMissing() const { return mPath.Length() > 0 && GetPlugin() == nullptr; }

 private:
  // The plug-in stored data named, loaded by the first copy that needs it.
  struct CStoredPlugin;
  // Names the stored plug-in without loading it.
  void DeferStored(const Core::CCharString& path, int32_t id);
  int32_t CurrentPluginId() const;

  Core::CCharString mPath;
  int32_t mPluginId = 0;
  FolderPreferenceHolder* mPreference = nullptr;
  mutable System::CCriticalSection mPreferenceLock;
  // The "plugin" state of a plug-in that is missing here, written back unchanged.
  std::shared_ptr<const CKeptPluginState> mUnreadState;
  std::shared_ptr<CStoredPlugin> mStored;
};

}  // namespace Orvel::Audio::PluginHost

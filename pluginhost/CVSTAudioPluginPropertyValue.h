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
  void ConnectPreferences(Runtime::INamedObjectsFactory& factory, void* unused) override;
  void DisconnectPreferences() override;
  const char* GetClassId() const override { return ClassId; }
  // "type", "path" (relative to the plug-ins folder when inside it, without extension), "pluginID",
  // "savedState" and the plug-in's own "plugin" state. A missing plug-in writes back what it was given.
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // A stored path is loaded only when it passes the plug-in path gate; otherwise the value is missing.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

  // Loads the plug-in the user chose (shellId selects inside a shell); true when one is loaded.
  bool LoadPlugin(const char* path, int32_t shellId);
  // The folder preference when set and not empty, else the default plug-ins folder; normalized.
  System::CFilePath GetPluginsFolder() const;

  const char* GetPath() const { return mPath.GetText(); }
  int32_t GetPluginId() const { return mPluginId; }
  // A plug-in is named but not loaded.
  bool IsMissing() const { return mPath.Length() > 0 && GetPlugin() == nullptr; }

 private:
  // The plug-in named by stored data, when the gate lets it load; missing otherwise.
  void LoadStored(const Core::CCharString& path, int32_t id);

  Core::CCharString mPath;
  int32_t mPluginId = 0;
  FolderPreferenceHolder* mPreference = nullptr;
  mutable System::CCriticalSection mPreferenceLock;
  // The "plugin" state of a plug-in that is missing here, written back unchanged.
  std::shared_ptr<const CKeptPluginState> mUnreadState;
};

}  // namespace Orvel::Audio::PluginHost

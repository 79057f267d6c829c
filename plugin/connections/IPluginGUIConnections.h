#pragma once
// The one record through which the editor and the plug-in model reach the engine's objects. It
// holds pointers only; each stays valid as long as the engine that filled it.

namespace Orvel::Serialization {
class ISerializable;
}
namespace Orvel::Core {
class IHistoryManager;
}
namespace Orvel::Audio::DSP {
class IConstFilterProductInfo;
class IProcessInfo;
}  // namespace Orvel::Audio::DSP

namespace Orvel::Audio::Plugin {

class IPackageInfo;
class IAudioPluginModel;
class IMIDIController;
class IAudioPluginDefaultSettings;
class IPresetsManager;
class IAudioPluginDataPath;

// The plug-in definition's five option bytes; only stateSavingEnabled acts (it allows saving
// state, presets and defaults).
struct CPluginFlags {
  bool option0 = false;
  bool option1 = true;
  bool stateSavingEnabled = true;
  bool option3 = false;
  bool option4 = false;
};

class IPluginGUIConnections {
 public:
  virtual const DSP::IConstFilterProductInfo* GetProductInfo() const = 0;
  virtual const IPackageInfo* GetPackageInfo() const = 0;
  virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
  virtual IAudioPluginModel* GetPluginModel() const = 0;
  virtual Serialization::ISerializable* GetSerializable() const = 0;
  virtual Core::IHistoryManager* GetHistoryManager() const = 0;
  virtual IMIDIController* GetMIDIController() const = 0;
  virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
  virtual IPresetsManager* GetPresetsManager() const = 0;
  virtual const IAudioPluginDataPath* GetDataPath() const = 0;
  virtual CPluginFlags GetFlags() const = 0;
  virtual ~IPluginGUIConnections() = default;
};

}  // namespace Orvel::Audio::Plugin

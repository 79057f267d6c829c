#pragma once
// The engine's view of the process-wide plug-in configuration: data paths and global settings,
// shared by every instance of the plug-in in the process.
#include "core/containers/IVector.h"
#include "datamodel/objects/IConstParamInfo.h"

namespace Orvel::Audio::Plugin {

class CAudioPluginDefaultSettings;
class IAudioPluginDataPath;

class IStaticSettings {
 public:
  using ParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;

  // The first call in the process sizes the settings to the parameters and loads the settings
  // file; later calls do nothing.
  virtual void Init(const ParamInfos& inputs, const ParamInfos& outputs) = 0;
  virtual CAudioPluginDefaultSettings* GetDefaultSettings() = 0;
  virtual const IAudioPluginDataPath* GetDataPath() const = 0;
  virtual ~IStaticSettings() = default;
};

}  // namespace Orvel::Audio::Plugin

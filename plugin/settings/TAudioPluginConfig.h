#pragma once
// The process-wide configuration: the paths are built first, then the settings over them;
// destruction runs the other way.
#include <mutex>

#include "plugin/paths/IPackageInfo.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"
#include "plugin/settings/IStaticSettings.h"

namespace Orvel::Audio::Plugin {

template <class Paths>
class TAudioPluginConfig : public virtual IStaticSettings {
 public:
  explicit TAudioPluginConfig(const IPackageInfo* packageInfo) : mPaths(packageInfo), mSettings(&mPaths) {}
  TAudioPluginConfig(const TAudioPluginConfig&) = delete;
  TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;
  ~TAudioPluginConfig() override = default;

  // Engines built at the same time on different threads run the body once between them.
  void Init(const ParamInfos& inputs, const ParamInfos& outputs) override {
    std::lock_guard<std::mutex> lock(mInitMutex);
    if (mInitialized) return;
    mSettings.SetParamInfos(inputs, outputs);
    mSettings.Load();
    mInitialized = true;
  }
  CAudioPluginDefaultSettings* GetDefaultSettings() override { return &mSettings; }
  const IAudioPluginDataPath* GetDataPath() const override { return &mPaths; }

 private:
  std::mutex mInitMutex;
  bool mInitialized = false;
  Paths mPaths;
  CAudioPluginDefaultSettings mSettings;
};

}  // namespace Orvel::Audio::Plugin

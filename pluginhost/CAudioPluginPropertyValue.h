#pragma once
// What every hosted-plug-in value shares: the audio configuration it was given and the plug-in
// holder its copies share.
#include "core/ownership/IRefCountItem.h"
#include "dsp/info/LibraryIdentifiers.h"
#include "pluginhost/IAudioPluginPropertyValue.h"

namespace Orvel::Audio::PluginHost {

using PluginHolder = Core::MTRefCountItem<Plugin::IAudioPlugin*, Core::OwnedPtr<Plugin::IAudioPlugin>>;

class CAudioPluginPropertyValue : public virtual IAudioPluginPropertyValue {
 public:
  static constexpr const char* ClassId = Plugin::Identifiers::kAudioPluginPropertyValueClass;

  CAudioPluginPropertyValue() = default;
  // Shares the other's plug-in.
  CAudioPluginPropertyValue(const CAudioPluginPropertyValue& other);
  CAudioPluginPropertyValue& operator=(const CAudioPluginPropertyValue&) = delete;
  ~CAudioPluginPropertyValue() override;

  const void* GetInterface(const char* interfaceId) const override;
  void* GetInterface(const char* interfaceId) override;
  // Never equal, so an assignment always takes the new value.
  bool IsEqual(const IDynamicPropertyValue& other) const override { return false; }
  Core::IRefCountItem<Plugin::IAudioPlugin*>* GetPlugin() const override { return mPlugin; }
  // Re-initialises the hosted processor only when something changed.
  void Init(DSP::AudioInitInfo info) override;

  const DSP::AudioInitInfo& GetAudioInfo() const { return mAudio; }

 protected:
  // Initialises the hosted processor from the stored configuration.
  void SendToProcessor(bool reset);
  // Takes over a new plug-in (null releases the current one).
  void SetPlugin(Plugin::IAudioPlugin* plugin);
  // Through GetPlugin, so a value whose plug-in is loaded later by a shared record sees it too.
  Plugin::IAudioPlugin* GetLoaded() const {
    Core::IRefCountItem<Plugin::IAudioPlugin*>* holder = GetPlugin();
    return holder != nullptr ? holder->Get() : nullptr;
  }

 private:
  DSP::AudioInitInfo mAudio{-1.0, 0, -1, -1};
  PluginHolder* mPlugin = nullptr;
};

}  // namespace Orvel::Audio::PluginHost

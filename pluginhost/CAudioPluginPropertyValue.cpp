/*
 * Holds a plug-in through a reference-counted holder that copies share, together with the audio
 * configuration last given to Init. Callers reach its interfaces by comparing id strings. A
 * changed configuration is stored first and then sent to the plug-in's processor, if one is
 * loaded.
 */
#include "pluginhost/CAudioPluginPropertyValue.h"

#include <algorithm>
#include <cstring>

namespace Orvel::Audio::PluginHost {

namespace AudioPluginPropertyValueDetail {

bool Is(const char* id, const char* wanted) {
  return std::strcmp(id, wanted) == 0;
}

}  // namespace AudioPluginPropertyValueDetail

// The copy shares the holder instead of loading a second plug-in; this Retain balances the Release
// in its destructor.
CAudioPluginPropertyValue::CAudioPluginPropertyValue(const CAudioPluginPropertyValue& other)
    : IDynamicPropertyValue(other),
      IAudioInit(other),
      IPreferencesConnect(other),
      mAudio(other.mAudio),
      mPlugin(other.mPlugin) {
  if (mPlugin != nullptr) mPlugin->Retain();
}

CAudioPluginPropertyValue::~CAudioPluginPropertyValue() {
  if (mPlugin != nullptr) mPlugin->Release();
}

const void* CAudioPluginPropertyValue::GetInterface(const char* interfaceId) const {
  return const_cast<CAudioPluginPropertyValue*>(this)->GetInterface(interfaceId);
}

// Each cast picks the address of that base before it becomes void*, so the caller must cast back
// to exactly the type it asked for.
void* CAudioPluginPropertyValue::GetInterface(const char* interfaceId) {
  using AudioPluginPropertyValueDetail::Is;
  if (interfaceId == nullptr) return nullptr;
  if (Is(interfaceId, ClassId)) return this;
  if (Is(interfaceId, IAudioPluginPropertyValue::InterfaceId)) return static_cast<IAudioPluginPropertyValue*>(this);
  if (Is(interfaceId, DSP::IAudioInit::InterfaceId)) return static_cast<DSP::IAudioInit*>(this);
  if (Is(interfaceId, Plugin::IPreferencesConnect::InterfaceId)) return static_cast<Plugin::IPreferencesConnect*>(this);
  // Null when no plug-in is loaded, just as for an unknown id.
  if (Is(interfaceId, Plugin::IAudioPlugin::InterfaceId)) return GetLoaded();
  return nullptr;
}

void CAudioPluginPropertyValue::Init(DSP::AudioInitInfo info) {
  // Exact comparison on purpose: only a changed configuration re-initialises the plug-in.
  if (!(info.sampleRate < mAudio.sampleRate) && !(info.sampleRate > mAudio.sampleRate) &&
      info.maxBlockSize == mAudio.maxBlockSize && info.inputsCount == mAudio.inputsCount &&
      info.outputsCount == mAudio.outputsCount)
    return;
  mAudio = info;
  SendToProcessor(false);
}

void CAudioPluginPropertyValue::SendToProcessor(bool reset) {
  Plugin::IAudioPlugin* plugin = GetLoaded();
  if (plugin == nullptr) return;
  // The larger side caps both counts: for 1 input and 2 outputs n is 2, so a processor with 2
  // inputs still gets both, while one with a single input gets 1.
  const int n = std::max(mAudio.inputsCount, mAudio.outputsCount);
  Plugin::IAudioProcessor& processor = plugin->GetProcessor();
  const DSP::IProcessInfo& info = processor.GetProcessInfo();
  DSP::CFilterConfig config;
  config.applyDefaults = reset;
  config.maxBlockSize = mAudio.maxBlockSize;
  config.variationsOrder = 2;
  config.ioConfiguration = -1;
  config.inputsCount = std::min(info.GetInputs().GetCount(), n);
  config.outputsCount = std::min(info.GetOutputs().GetCount(), n);
  processor.Init(config, mAudio.sampleRate);
}

// Only this object switches; copies made earlier keep the old holder through their own reference.
void CAudioPluginPropertyValue::SetPlugin(Plugin::IAudioPlugin* plugin) {
  if (mPlugin != nullptr) mPlugin->Release();
  mPlugin = plugin != nullptr ? new PluginHolder(plugin) : nullptr;
}

}  // namespace Orvel::Audio::PluginHost

#pragma once
// A custom property value that names a hosted plug-in and holds it once loaded.
#include "core/ownership/IRefCountItem.h"
#include "core/string/CCharString.h"
#include "datamodel/objects/IDynamicPropertyValue.h"
#include "dsp/info/IAudioInit.h"
#include "dsp/info/LibraryIdentifiers.h"
#include "plugin/hosting/IAudioPlugin.h"
#include "plugin/hosting/IPreferencesConnect.h"

namespace Orvel::Audio::PluginHost {

class IAudioPluginPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue,
                                  public virtual DSP::IAudioInit,
                                  public virtual Plugin::IPreferencesConnect {
 public:
  static constexpr const char* InterfaceId = Plugin::Identifiers::kAudioPluginPropertyValue;

  // The plug-in's name when loaded, else the stored file name without extension.
  virtual Core::CCharString GetName() const = 0;
  // Shared by every copy of the value; null when nothing is loaded. Retain it to keep the plug-in.
  virtual Core::IRefCountItem<Plugin::IAudioPlugin*>* GetPlugin() const = 0;
};

}  // namespace Orvel::Audio::PluginHost

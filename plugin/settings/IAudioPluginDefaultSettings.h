#pragma once
// The user's choices that hold for every instance of the plug-in: the skin the editor opens, the
// default MIDI assignment of every input and output parameter, and the output refresh rate.
#include "core/containers/IVector.h"
#include "core/events/IEventProvider.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

class IAudioPluginDefaultSettings {
 public:
  // Reads the global settings file over the factory defaults; notifies nothing.
  virtual void Load() = 0;
  virtual void Save() = 0;
  virtual void SetSkinFile(const char* path) = 0;
  virtual void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) = 0;
  virtual void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) = 0;
  virtual void SetOutputRefreshRate(double rate) = 0;
  // New[] text, freed by the caller.
  virtual char* GetSkinFile() const = 0;
  virtual void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const = 0;
  virtual void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const = 0;
  virtual double GetOutputRefreshRate() const = 0;
  // New[] text, freed by the caller.
  virtual char* GetDefaultSkinFile() const = 0;
  // Fill settings with the factory defaults.
  virtual void ResetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
  virtual void ResetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
  virtual double GetDefaultOutputRefreshRate() const = 0;
  virtual Core::IEventProvider& GetInputCCSettingsChangedEvent() = 0;
  virtual Core::IEventProvider& GetOutputCCSettingsChangedEvent() = 0;
  virtual Core::IEventProvider& GetSettingsChangedEvent() = 0;
  virtual Core::IEventProvider& GetOutputRefreshRateChangedEvent() = 0;
  virtual ~IAudioPluginDefaultSettings() = default;
};

}  // namespace Orvel::Audio::Plugin

#pragma once
// Prepares every custom property value that a state load creates, before its content is read: a
// value that reads preferences connects to the plug-in model's, and a value that depends on the
// audio configuration learns the engine's current one.
#include "core/commands/ICommand.h"
#include "datamodel/objects/IDynamicPropertyValue.h"
#include "dsp/info/IAudioInit.h"

namespace Orvel::Audio::Plugin {

class IEngineModel;

class CCustomPropertyValuePostCreateCallback
    : public virtual Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*> {
 public:
  // audioSettings (not owned) is read at every call, so the owner may fill it after construction.
  // preferences (not owned) is the plug-in model, or null when the engine has none.
  explicit CCustomPropertyValuePostCreateCallback(const DSP::AudioInitInfo* audioSettings,
                                                  IEngineModel* preferences = nullptr)
      : mAudioSettings(audioSettings), mPreferences(preferences) {}

  // A null value, or a value answering none of the interfaces, is left alone.
  void Execute(DataModel::Objects::IDynamicPropertyValue* value) override;

 private:
  const DSP::AudioInitInfo* mAudioSettings;
  IEngineModel* mPreferences;
};

}  // namespace Orvel::Audio::Plugin

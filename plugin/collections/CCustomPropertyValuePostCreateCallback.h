#pragma once
// Prepares every custom property value that a state load creates, before its content is read: a
// value that depends on the audio configuration learns the engine's current one.
#include "core/commands/ICommand.h"
#include "datamodel/objects/IDynamicPropertyValue.h"
#include "dsp/info/IAudioInit.h"

namespace Orvel::Audio::Plugin {

class CCustomPropertyValuePostCreateCallback
    : public virtual Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*> {
 public:
  // audioSettings (not owned) is read at every call, so the owner may fill it after construction.
  explicit CCustomPropertyValuePostCreateCallback(const DSP::AudioInitInfo* audioSettings)
      : mAudioSettings(audioSettings) {}

  // A null value, or a value answering neither interface, is left alone.
  void Execute(DataModel::Objects::IDynamicPropertyValue* value) override;

 private:
  const DSP::AudioInitInfo* mAudioSettings;
};

}  // namespace Orvel::Audio::Plugin

/*
 * Brings a newly created property value in line with its surroundings by asking it for three
 * interfaces and serving those it answers. Preferences are connected first and need no audio
 * settings; then the sample rate is set, and Init comes last.
 */
#include "plugin/collections/CCustomPropertyValuePostCreateCallback.h"

#include "plugin/engine/IEngineModel.h"
#include "plugin/hosting/IPreferencesConnect.h"

namespace Orvel::Audio::Plugin {

void CCustomPropertyValuePostCreateCallback::Execute(DataModel::Objects::IDynamicPropertyValue* value) {
  if (value == nullptr) return;
  if (mPreferences != nullptr) {
    if (auto* connect = static_cast<IPreferencesConnect*>(value->GetInterface(IPreferencesConnect::InterfaceId)))
      mPreferences->ConnectPreferences(*connect);
  }
  if (mAudioSettings == nullptr) return;
  // One copy serves both steps below, so they work from the same settings.
  const DSP::AudioInitInfo settings = *mAudioSettings;
  if (auto* property =
          static_cast<DSP::ISampleRateProperty*>(value->GetInterface(DSP::ISampleRateProperty::InterfaceId))) {
    const double current = property->GetSampleRate();
    // Unordered (NaN) counts as equal, as everywhere a rate is compared.
    if (current < settings.sampleRate || current > settings.sampleRate) property->SetSampleRate(settings.sampleRate);
  }
  if (auto* init = static_cast<DSP::IAudioInit*>(value->GetInterface(DSP::IAudioInit::InterfaceId)))
    init->Init(settings);
}

}  // namespace Orvel::Audio::Plugin

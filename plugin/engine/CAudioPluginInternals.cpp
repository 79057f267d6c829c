/*
 * Completes the engine by wiring presets and saved state into the base. Construction tells the
 * base about the presets, hands them their factory and user sources and then refreshes them;
 * saving and loading are passed on to the state object. The remaining methods answer for an engine
 * that may lack a filter, a model or a listener.
 */
#include "plugin/engine/CAudioPluginInternals.h"

#include "plugin/engine/IEngineModel.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/settings/AudioPluginConfig.h"

namespace Orvel::Audio::Plugin {

CAudioPluginInternals::CAudioPluginInternals(const PluginDefinition& definition)
    : CAudioPluginInternals(definition, GetAudioPluginConfig(definition.packageInfo)) {}

CAudioPluginInternals::CAudioPluginInternals(const PluginDefinition& definition, IStaticSettings* staticSettings)
    : CAudioPluginInternalsBase(definition, staticSettings), mPresets(*this), mState(*this) {
  // ConnectAdapters copies this pointer into the connections, so it has to be set before an
  // adapter connects.
  SetPresetsManager(&mPresets);
  const IAudioPluginDataPath* paths = staticSettings != nullptr ? staticSettings->GetDataPath() : nullptr;
  const DSP::IFilter* filter = GetFilter();
  mPresets.InitFactoryPresets(filter != nullptr ? &filter->GetLegacyPresets() : nullptr,
                              paths != nullptr ? paths->GetFactoryPresetsFolder() : nullptr);
  mPresets.SetUserPresetsFolder(paths != nullptr ? paths->GetUserPresetsFolder() : nullptr);
  // Comes last, when the legacy presets and both folders have been given.
  mPresets.RefreshPresets();
}

// The base destructor calls Disconnect again, which then returns at once.
CAudioPluginInternals::~CAudioPluginInternals() {
  // The loop thread and the editor must be gone before the presets and the state are.
  Disconnect();
}

bool CAudioPluginInternals::Serialize(Serialization::IWriteDataStream& writer) const {
  return mState.Write(writer);
}

bool CAudioPluginInternals::DeSerialize(const Serialization::IReadDataStream& reader) {
  return mState.Read(reader);
}

DSP::AudioInitInfo CAudioPluginInternals::GetAudioSettings() const {
  // Adding 0.5 rounds the block size to the nearest whole number: 511.6 becomes 512, where a plain
  // cast would give 511.
  return DSP::AudioInitInfo{GetSampleRate(), static_cast<int>(GetMaxBlockSize() + 0.5), GetInputsCount(),
                            GetOutputsCount()};
}

// Null means either no filter or a filter without a state of its own.
Serialization::ISerializable* CAudioPluginInternals::GetInternalState() {
  DSP::IFilter* filter = GetFilter();
  return filter != nullptr ? filter->GetInternalState() : nullptr;
}

Serialization::ISerializable* CAudioPluginInternals::GetModelState() {
  return GetModel();
}

void CAudioPluginInternals::SetModelEnabled(bool enabled) {
  if (IEngineModel* model = GetModel()) model->SetEnabled(enabled);
}

void CAudioPluginInternals::NotifyInternalStateLoaded() {
  if (Core::ICommand* listener = GetStateListener()) listener->Execute();
}

}  // namespace Orvel::Audio::Plugin

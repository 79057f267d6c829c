/*
 * Declares the complete engine, which stands between the engine base and the two objects that work
 * on it, the presets and the saved state. Both receive the engine itself and reach back into it
 * through the IPresetsHost and IAudioPluginStateAccess interfaces, so most methods here only pass
 * an interface call on to the base. A save enters through Serialize and is carried out by the
 * state object, which uses the access methods to get at the parts.
 */
#pragma once
// The engine a host binding holds: the engine base with its presets and its saved state.
#include "plugin/engine/CAudioPluginInternalsBase.h"
#include "plugin/presets/CAudioPluginPresets.h"
#include "plugin/presets/IPresetsHost.h"
#include "plugin/state/CAudioPluginState.h"
#include "plugin/state/IAudioPluginStateAccess.h"

namespace Orvel::Audio::Plugin {

class CAudioPluginInternals : public CAudioPluginInternalsBase,
                              public virtual IPresetsHost,
                              public virtual IAudioPluginStateAccess {
 public:
  // Over the library's process-wide configuration (data paths and global settings).
  explicit CAudioPluginInternals(const PluginDefinition& definition);
  // Over the given configuration (not owned), e.g. one without the user's folders.
  CAudioPluginInternals(const PluginDefinition& definition, IStaticSettings* staticSettings);
  // Disconnects while the presets and the state still exist.
  ~CAudioPluginInternals() override;

  // The whole state, as host chunks, preset files and undo steps carry it.
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;
  bool LoadDefaultPreset() override { return mPresets.LoadDefaultPreset(); }

  // IPresetsHost
  bool SerializeState(Serialization::IWriteDataStream& writer) override {
    // The qualified name is needed: an unqualified call would find this method again and recurse
    // without end. The base in turn calls the virtual Serialize above, or writes nothing and
    // reports success when state saving is off.
    return CAudioPluginInternalsBase::SerializeState(writer);
  }
  bool DeSerializeState(const Serialization::IReadDataStream& reader) override {
    // Unlike saving, loading does not depend on the state saving option.
    return CAudioPluginInternalsBase::DeSerializeState(reader);
  }
  void ResetInputs() override { CAudioPluginInternalsBase::ResetInputs(); }
  Containers::IVector<DataModel::Objects::ICaptureParam>* GetInputParams() override {
    return CAudioPluginInternalsBase::GetInputParams();
  }

  // IAudioPluginStateAccess
  CAudioPluginPresets& GetPresets() override { return mPresets; }
  bool GetMIDIInputDefault() const override { return CAudioPluginInternalsBase::GetMIDIInputDefault(); }
  bool GetMIDIOutputDefault() const override { return CAudioPluginInternalsBase::GetMIDIOutputDefault(); }
  // Passing true also copies the default CC settings over the current ones at once.
  void SetMIDIInputDefault(bool useDefaults) override { CAudioPluginInternalsBase::SetMIDIInputDefault(useDefaults); }
  void SetMIDIOutputDefault(bool useDefaults) override { CAudioPluginInternalsBase::SetMIDIOutputDefault(useDefaults); }
  // These are the controller's own settings and not a copy, so a change made through the reference
  // takes effect there.
  Containers::IVector<IMIDICCSetting>& GetInputCCSettings() override { return GetMIDIController().GetInputSettings(); }
  Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() override {
    return GetMIDIController().GetOutputSettings();
  }
  CMTInputStrings& GetInputStrings() override { return CAudioPluginInternalsBase::GetInputStrings(); }
  CMTInputCurves& GetInputCurves() override { return CAudioPluginInternalsBase::GetInputCurves(); }
  CMTInputSurfaces& GetInputSurfaces() override { return CAudioPluginInternalsBase::GetInputSurfaces(); }
  CMTInputCustomProperties& GetInputCustomProperties() override {
    return CAudioPluginInternalsBase::GetInputCustomProperties();
  }
  DSP::AudioInitInfo GetAudioSettings() const override;
  Serialization::ISerializable* GetInternalState() override;
  void LockFilter() override { CAudioPluginInternalsBase::LockFilter(); }
  void UnlockFilter() override { CAudioPluginInternalsBase::UnlockFilter(); }
  Serialization::ISerializable* GetModelState() override;
  void SetModelEnabled(bool enabled) override;
  // Null when the engine has no model, so callers have to check.
  IEngineModel* GetPreferencesModel() override { return GetModel(); }
  IPluginGUI* GetEditor() override { return CAudioPluginInternalsBase::GetEditor(); }
  void SetLoadingState(bool loading) override { CAudioPluginInternalsBase::SetLoadingState(loading); }
  void ResetLastSentCC() override { CAudioPluginInternalsBase::ResetLastSentCC(); }
  void NotifyInternalStateLoaded() override;

 private:
  // Both members are built after the base, so they can be given the engine, and are destroyed
  // before it, the state first and then the presets.
  CAudioPluginPresets mPresets;
  CAudioPluginState mState;
};

}  // namespace Orvel::Audio::Plugin

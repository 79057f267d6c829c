/*
 * Writes an engine's state to one stream under fixed keys and reads it back, handing each section
 * to its own serializer and reaching the engine only through its access interface. Reading is
 * bracketed: the loading flag goes up first and comes down last, and the model is disabled while
 * the sections change. Sections read through ReadOrDefault fall back to their defaults on a
 * complete stream and stay as they are on a partial one. The reset methods give the inputs their
 * defaults without any stream, and Read uses one of them for documents too old to hold input
 * objects.
 */
#include "plugin/state/CAudioPluginState.h"

#include <memory>

#include "core/serialization/CMemDataObject.h"
#include "core/serialization/IDataStream.h"
#include "core/threads/ILock.h"
#include "plugin/collections/CCustomPropertyValuePostCreateCallback.h"
#include "plugin/collections/DefaultValues.h"
#include "plugin/engine/IPluginGUI.h"
#include "plugin/presets/CAudioPluginPresets.h"
#include "plugin/serializers/TInputObjectsDeSerializer.h"
#include "plugin/serializers/TInputObjectsSerializer.h"
#include "plugin/state/CInputParamsSerializer.h"
#include "plugin/state/CInputStringsSerializer.h"
#include "plugin/state/CMIDICCSettingsSerializer.h"

namespace Orvel::Audio::Plugin {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

constexpr const char* kSettingItem = CAudioPluginState::kMIDISettingItem;

// Holds the filter lock for a scope.
class CFilterLock {
 public:
  // The lock is tied to the scope, so every way out of the block releases it, including an early
  // return.
  explicit CFilterLock(IAudioPluginStateAccess& engine) : mEngine(engine) { mEngine.LockFilter(); }
  ~CFilterLock() { mEngine.UnlockFilter(); }
  CFilterLock(const CFilterLock&) = delete;
  CFilterLock& operator=(const CFilterLock&) = delete;

 private:
  IAudioPluginStateAccess& mEngine;
};

// Writes nothing: the shape of an object that has no content here.
class CEmptyObject : public virtual Serialization::ISerialize {
 public:
  // Reports success, so an engine without a model or an editor does not make Write return false.
  bool Serialize(IWriteDataStream&) const override { return true; }
};

// Serves the strings, curves and surfaces, whose defaults can be set directly. Custom properties
// need a prepared copy and are handled in ResetInputObjects.
template <class Collection>
void ResetToDefaults(Collection& objects) {
  for (int i = 0; i < objects.GetCount(); ++i) {
    auto& object = objects.Get(i);
    object.SetValue(DefaultValueOf(object.GetInfo()));
  }
}

}  // namespace

bool CAudioPluginState::Write(IWriteDataStream& writer) const {
  // Throughout this method the new write stands to the left of && so that it runs even when ok is
  // already false; the other order would skip every key after the first failure.
  bool ok = writer.WriteInt("version", kVersion);
  {
    // The presets lock covers only the name and is released before the other sections are written.
    CAudioPluginPresets& presets = mEngine.GetPresets();
    Core::CAutoLock lock(presets.GetPresetsLock());
    ok = writer.WriteString("progName", presets.GetProgramNameText()) && ok;
  }
  const bool inputDefault = mEngine.GetMIDIInputDefault();
  ok = writer.WriteBool("MIDIInputDefault", inputDefault) && ok;
  // The engine's own assignments are stored only when it does not follow the defaults. ReadMIDI
  // mirrors this and returns before looking for them when the flag is true.
  if (!inputDefault) {
    CMIDICCSettingsSerializer settings(mEngine.GetInputCCSettings(), kSettingItem);
    ok = writer.WriteObject(CAudioPluginState::kMIDIInputSettingsKey, settings) && ok;
  }
  const bool outputDefault = mEngine.GetMIDIOutputDefault();
  ok = writer.WriteBool("MIDIOutputDefault", outputDefault) && ok;
  if (!outputDefault) {
    CMIDICCSettingsSerializer settings(mEngine.GetOutputCCSettings(), kSettingItem);
    ok = writer.WriteObject(CAudioPluginState::kMIDIOutputSettingsKey, settings) && ok;
  }
  if (auto* params = mEngine.GetInputParams()) {
    ok = writer.WriteObject("inputParams", CInputParamsSerializer(*params)) && ok;
  }
  ok = writer.WriteObject("inputStrings", CInputStringsSerializer(mEngine.GetInputStrings())) && ok;
  ok = writer.WriteObject("inputCurves",
                          TInputObjectsSerializer<Math::IFunction, CMTInputCurves>(mEngine.GetInputCurves())) &&
       ok;
  ok = writer.WriteObject("inputSurfaces", TInputObjectsSerializer<Math::IBinaryFunction, CMTInputSurfaces>(
                                               mEngine.GetInputSurfaces())) &&
       ok;
  ok = writer.WriteObject("inputCustomProperties",
                          TInputObjectsSerializer<DataModel::Objects::IDynamicPropertyValue, CMTInputCustomProperties>(
                              mEngine.GetInputCustomProperties())) &&
       ok;
  // The filter lock is held for this one object only. An engine without internal state leaves the
  // key out altogether, unlike "model" and "GUI", which are written empty.
  if (Serialization::ISerializable* internal = mEngine.GetInternalState()) {
    CFilterLock lock(mEngine);
    ok = writer.WriteObject("internalDSPState", *internal) && ok;
  }
  if (Serialization::ISerializable* model = mEngine.GetModelState()) {
    ok = writer.WriteObject("model", *model) && ok;
  } else {
    ok = writer.WriteObject("model", CEmptyObject()) && ok;
  }
  // Also without an editor, as "model": a build without one (the 32-bit one without the GUI libraries) saves the
  // same bytes as the others while the editor's state is empty.
  if (IPluginGUI* editor = mEngine.GetEditor()) {
    ok = writer.WriteObject("GUI", *editor) && ok;
  } else {
    ok = writer.WriteObject("GUI", CEmptyObject()) && ok;
  }
  return ok;
}

// The closing calls mirror the opening ones in reverse, so the editor's EndStateLoad runs with the
// model enabled again and the loading flag still set. Keep early returns out of the part between
// them: one would leave the model disabled and the engine marked as loading.
bool CAudioPluginState::Read(const IReadDataStream& reader) {
  mEngine.SetLoadingState(true);
  mEngine.ResetLastSentCC();
  IPluginGUI* editor = mEngine.GetEditor();
  if (editor != nullptr) editor->BeginStateLoad();
  mEngine.SetModelEnabled(false);

  // Starts at 0, below both version thresholds, so a complete stream in which no version is found
  // is handled as an old document.
  int version = 0;
  reader.ReadInt("version", version);
  ReadProgramName(reader);
  ReadMIDI(reader, true);
  ReadMIDI(reader, false);
  if (auto* params = mEngine.GetInputParams()) {
    CInputParamsSerializer serializer(*params);
    ReadOrDefault(reader, "inputParams", serializer);
  }
  // A complete stream of version 2 resets the input objects, version 3 reads them but skips the
  // filter state, and version 4 reads both. A partial stream passes both checks whatever its
  // version, because a key it lacks means no change rather than an old document.
  if (version >= kFirstVersionWithInputObjects || reader.IsPartial()) {
    ReadInputObjects(reader);
  } else {
    ResetInputObjects();
  }
  // Remembered so that the notification goes out only after a successful read, and only once the
  // filter lock is released and the model is enabled.
  bool internalStateRead = false;
  if (mEngine.GetInternalState() != nullptr && (version >= kFirstVersionWithInternalState || reader.IsPartial())) {
    internalStateRead = ReadInternalState(reader);
  }
  if (Serialization::ISerializable* model = mEngine.GetModelState()) ReadOrDefault(reader, "model", *model);
  if (editor != nullptr) ReadOrDefault(reader, "GUI", *editor);

  mEngine.SetModelEnabled(true);
  if (editor != nullptr) editor->EndStateLoad();
  if (internalStateRead) mEngine.NotifyInternalStateLoaded();
  mEngine.SetLoadingState(false);
  return true;
}

// A stored name wins. Without one, a complete stream gives "Default" and a partial one keeps the
// current name.
void CAudioPluginState::ReadProgramName(const IReadDataStream& reader) {
  CAudioPluginPresets& presets = mEngine.GetPresets();
  {
    Core::CAutoLock lock(presets.GetPresetsLock());
    char* name = nullptr;
    if (reader.ReadString("progName", name)) {
      presets.SetProgramName(name);
    } else if (!reader.IsPartial()) {
      presets.SetProgramName("Default");
    }
    // The text belongs to this method after ReadString; if none was read the pointer is still null
    // and delete[] does nothing.
    delete[] name;
  }
  // Sent after the scope above has released the presets lock, so listeners do not run under it. It
  // is sent even when the name has not changed.
  presets.NotifyProgramChanged();
}

// The input argument picks the flag, the key and the settings collection; all three must belong to
// the same side.
void CAudioPluginState::ReadMIDI(const IReadDataStream& reader, bool input) {
  bool useDefaults = input ? mEngine.GetMIDIInputDefault() : mEngine.GetMIDIOutputDefault();
  reader.ReadBool(input ? "MIDIInputDefault" : "MIDIOutputDefault", useDefaults);
  if (input) {
    mEngine.SetMIDIInputDefault(useDefaults);
  } else {
    mEngine.SetMIDIOutputDefault(useDefaults);
  }
  if (useDefaults) return;
  CMIDICCSettingsSerializer settings(input ? mEngine.GetInputCCSettings() : mEngine.GetOutputCCSettings(),
                                     kSettingItem);
  reader.ReadObject(input ? CAudioPluginState::kMIDIInputSettingsKey : CAudioPluginState::kMIDIOutputSettingsKey,
                    settings);
}

void CAudioPluginState::ReadInputObjects(const IReadDataStream& reader) {
  CInputStringsDeSerializer strings(mEngine.GetInputStrings());
  ReadOrDefault(reader, "inputStrings", strings);
  TInputObjectsDeSerializer<Math::IFunction, CMTInputCurves> curves(mEngine.GetInputCurves(), nullptr);
  ReadOrDefault(reader, "inputCurves", curves);
  TInputObjectsDeSerializer<Math::IBinaryFunction, CMTInputSurfaces> surfaces(mEngine.GetInputSurfaces(), nullptr);
  ReadOrDefault(reader, "inputSurfaces", surfaces);
  // The callback receives the address of this local copy, so the copy has to live until the
  // properties have been read. Curves and surfaces need no such preparation and pass null.
  const DSP::AudioInitInfo audio = mEngine.GetAudioSettings();
  CCustomPropertyValuePostCreateCallback prepare(&audio, mEngine.GetPreferencesModel());
  TInputObjectsDeSerializer<DataModel::Objects::IDynamicPropertyValue, CMTInputCustomProperties> properties(
      mEngine.GetInputCustomProperties(), &prepare);
  ReadOrDefault(reader, "inputCustomProperties", properties);
}

// The state is fetched again under the lock instead of being passed in from Read, which checked it
// without the lock; hence the second null test.
bool CAudioPluginState::ReadInternalState(const IReadDataStream& reader) {
  CFilterLock lock(mEngine);
  Serialization::ISerializable* internal = mEngine.GetInternalState();
  return internal != nullptr && reader.ReadObject("internalDSPState", *internal);
}

// If "inputParams" is missing from a complete stream, ReadObject fails and the target is read from
// an empty stream, where it finds no key and takes its defaults. This relies on each target
// treating an absent key as its default, and on the empty stream not being partial.
void CAudioPluginState::ReadOrDefault(const IReadDataStream& reader, const char* key,
                                      Serialization::IDeSerialize& target) {
  if (reader.ReadObject(key, target) || reader.IsPartial()) return;
  Serialization::CMemDataObject empty;
  // The result is ignored: CInputParamsSerializer, for one, returns false here because "count" is
  // missing, although it has set every default.
  target.DeSerialize(empty);
}

void CAudioPluginState::ResetInputs() {
  if (auto* params = mEngine.GetInputParams()) {
    for (int i = 0; i < params->GetCount(); ++i) {
      DataModel::Objects::ICaptureParam& param = params->Get(i);
      // The default is set as the description gives it, without the clamping that
      // CInputParamsSerializer applies.
      param.SetValue(param.GetInfo().GetDefault());
    }
  }
  ResetInputObjects();
}

void CAudioPluginState::ResetInputObjects() {
  ResetToDefaults(mEngine.GetInputStrings());
  ResetToDefaults(mEngine.GetInputCurves());
  ResetToDefaults(mEngine.GetInputSurfaces());
  // Default values get the audio configuration like loaded ones.
  CMTInputCustomProperties& properties = mEngine.GetInputCustomProperties();
  const DSP::AudioInitInfo audio = mEngine.GetAudioSettings();
  CCustomPropertyValuePostCreateCallback prepare(&audio, mEngine.GetPreferencesModel());
  for (int i = 0; i < properties.GetCount(); ++i) {
    auto& property = properties.Get(i);
    // Preparing changes the value, and the description's default is only readable, so the work is
    // done on an owned copy.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> value(
        Core::TValueKind<const DataModel::Objects::IDynamicPropertyValue&>::Copy(DefaultValueOf(property.GetInfo())));
    // Without a copy the property keeps its current value and the loop goes on with the next one.
    if (value == nullptr) continue;
    prepare.Execute(value.get());
    // The copy is freed at the end of each pass, so SetValue must not hold on to the reference.
    property.SetValue(*value);
  }
}

}  // namespace Orvel::Audio::Plugin

#pragma once
// One loaded VST 2.4 plug-in: what it is, its processor, editor and programs, and its whole state
// as named values. Made only by LoadVSTPlugin; the effect finds it through its reserved1 field, which names it
// only while it is whole: from the end of its construction to the start of its destruction.
#include <memory>

#include "core/containers/TDynamicCollection.h"
#include "core/files/ModuleUtils.h"
#include "core/string/CCharString.h"
#include "dsp/info/CFilterProductInfo.h"
#include "plugin/hosting/IAudioPlugin.h"
#include "pluginhost/CVSTAudioProcessor.h"
#include "pluginhost/CVSTEditorAdapter.h"

namespace Orvel::Audio::VSTHost {

// One program of the plug-in.
class CVSTPreset : public virtual Plugin::IPreset {
 public:
  CVSTPreset() = default;
  CVSTPreset(Vst::AEffect* effect, int index) : mIndex(index), mEffect(effect) {}
  CVSTPreset(const CVSTPreset& other) = default;
  CVSTPreset& operator=(const CVSTPreset& other) = default;
  ~CVSTPreset() override = default;

  // Asked from the plug-in on every call.
  const char* GetName() const override;
  // Makes it the current program; nothing for an index beyond the plug-in's programs.
  bool Load() override;

 private:
  int mIndex = 0;
  Vst::AEffect* mEffect = nullptr;
  mutable Core::CCharString mName;
};

class CVSTPluginAdapter : public virtual Plugin::IAudioPlugin {
 public:
  // Takes over the effect (opened here, closed on destruction) and the bundle reference.
  CVSTPluginAdapter(Vst::AEffect* effect, System::ModuleUtils::CBundle* bundle, const char* fallbackName);
  CVSTPluginAdapter(const CVSTPluginAdapter&) = delete;
  CVSTPluginAdapter& operator=(const CVSTPluginAdapter&) = delete;
  ~CVSTPluginAdapter() override;

  // "version", "bypassed", "uniqueID", then "chunk" (plug-ins with program chunks) or "p0", "p1", …,
  // then "programNumber" and "programName".
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // A state whose "uniqueID" names another plug-in is refused before anything is applied.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

  const DSP::IConstFilterProductInfo& GetInfo() const override { return mInfo; }
  Plugin::IAudioProcessor& GetProcessor() override { return *mProcessor; }
  Plugin::IPluginEditor* GetEditor() override { return mEditor.get(); }
  Containers::IVector<Plugin::IPreset>& GetPresets() override { return mPresets; }

  Vst::AEffect* GetEffect() const { return mEffect; }
  // The adapter the effect names now, read from any thread; the caller holds a CCallbackGuard while using it.
  static CVSTPluginAdapter* OfEffect(Vst::AEffect* effect);
  CVSTAudioProcessor* GetVSTProcessor() { return mProcessor.get(); }
  CVSTEditorAdapter* GetVSTEditor() { return mEditor.get(); }
  int GetStateVersion() const { return mVersion; }

 private:
  DSP::CFilterProductInfo mInfo;
  System::ModuleUtils::CBundle* mBundle;
  Vst::AEffect* mEffect;
  std::unique_ptr<CVSTAudioProcessor> mProcessor;
  std::unique_ptr<CVSTEditorAdapter> mEditor;
  int mVersion = 2;
  CoreUtilities::TDynamicCollection<CVSTPreset, Plugin::IPreset, Containers::IVector<Plugin::IPreset>> mPresets;
};

}  // namespace Orvel::Audio::VSTHost

#pragma once
// A filter's built-in presets shown as presets of the plug-in: each element names and applies one
// entry of the filter's list, which is asked again on every use.
#include "core/containers/IVector.h"
#include "core/containers/TDynamicCollection.h"
#include "core/string/CCharString.h"
#include "plugin/presets/IPreset.h"

namespace Orvel::Audio::Plugin {

class CAudioPluginPresets;

class CAudioPluginLegacyPreset : public virtual IPreset {
 public:
  CAudioPluginLegacyPreset() = default;
  CAudioPluginLegacyPreset(CAudioPluginPresets* presets, int index) : mPresets(presets), mIndex(index) {}
  ~CAudioPluginLegacyPreset() override = default;

  // "" without presets or past the end of the filter's list.
  const char* GetName() const override;
  // Selects the entry, switches "Bypass" off, then kind 0 sets every input parameter to the entry's
  // value (0 past its values) and kind 1 gives each parameter whose entry value is not 0 a random
  // value in its range; other kinds only select. False when nothing was selected.
  bool Load() override;

 private:
  CAudioPluginPresets* mPresets = nullptr;
  int mIndex = 0;
  Core::CCharString mText;
};

class CAudioPluginLegacyPresets : public CoreUtilities::TDynamicCollection<
                                      CAudioPluginLegacyPreset, IPreset, Containers::IVector<IPreset>,
                                      Core::TNCDynamicVector<CAudioPluginLegacyPreset, Core::CStepGrowthStrategy>> {
 public:
  // One element per entry of the filter's list held by presets.
  explicit CAudioPluginLegacyPresets(CAudioPluginPresets* presets);
};

}  // namespace Orvel::Audio::Plugin

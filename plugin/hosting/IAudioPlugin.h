#pragma once
// One hosted plug-in as the rest of the system sees it: what it is, its audio, its editor, its
// programs, and its whole state as named values.
#include "core/containers/IVector.h"
#include "core/serialization/ISerializable.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/LibraryIdentifiers.h"
#include "plugin/hosting/IAudioProcessor.h"
#include "plugin/hosting/IPluginEditor.h"
#include "plugin/presets/IPreset.h"

namespace Orvel::Audio::Plugin {

class IAudioPlugin : public virtual Serialization::ISerializable {
 public:
  static constexpr const char* InterfaceId = Identifiers::kAudioPlugin;

  virtual const DSP::IConstFilterProductInfo& GetInfo() const = 0;
  virtual IAudioProcessor& GetProcessor() = 0;
  // Null when the plug-in has no editor.
  virtual IPluginEditor* GetEditor() = 0;
  virtual Containers::IVector<IPreset>& GetPresets() = 0;
};

}  // namespace Orvel::Audio::Plugin

#pragma once
// What the state writer and reader need of the plug-in engine.
#include "core/containers/IVector.h"
#include "datamodel/objects/CCaptureParam.h"
#include "dsp/info/IAudioInit.h"
#include "plugin/collections/EngineObjectCollections.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Serialization {
class ISerializable;
}

namespace Orvel::Audio::Plugin {

class CAudioPluginPresets;
class IEngineModel;
class IPluginGUI;

class IAudioPluginStateAccess {
 public:
  // The program name and its lock live there.
  virtual CAudioPluginPresets& GetPresets() = 0;

  virtual bool GetMIDIInputDefault() const = 0;
  virtual bool GetMIDIOutputDefault() const = 0;
  // Setting true also copies the global default assignments in.
  virtual void SetMIDIInputDefault(bool useDefaults) = 0;
  virtual void SetMIDIOutputDefault(bool useDefaults) = 0;
  // Elements are saved and read through their serializable side.
  virtual Containers::IVector<IMIDICCSetting>& GetInputCCSettings() = 0;
  virtual Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() = 0;

  // "Bypass" then the filter's inputs; null before the host binding connects them.
  virtual Containers::IVector<DataModel::Objects::ICaptureParam>* GetInputParams() = 0;
  virtual CMTInputStrings& GetInputStrings() = 0;
  virtual CMTInputCurves& GetInputCurves() = 0;
  virtual CMTInputSurfaces& GetInputSurfaces() = 0;
  virtual CMTInputCustomProperties& GetInputCustomProperties() = 0;
  // The engine's current rate, block size and channel counts, for custom values a load creates.
  virtual DSP::AudioInitInfo GetAudioSettings() const = 0;

  // The filter's own state, or null; read and written between LockFilter and UnlockFilter.
  virtual Serialization::ISerializable* GetInternalState() = 0;
  virtual void LockFilter() = 0;
  virtual void UnlockFilter() = 0;

  // Either may be null: an engine without a model or an editor saves an empty "model" and no "GUI".
  virtual Serialization::ISerializable* GetModelState() = 0;
  virtual void SetModelEnabled(bool enabled) = 0;
  virtual IPluginGUI* GetEditor() = 0;
  // The model whose preferences loaded custom property values connect to; null without one.
  virtual IEngineModel* GetPreferencesModel() { return nullptr; }

  // Raised for the whole of a load (the idle refresh pauses).
  virtual void SetLoadingState(bool loading) = 0;
  virtual void ResetLastSentCC() = 0;
  // Told after a load that restored the filter's own state.
  virtual void NotifyInternalStateLoaded() = 0;

  virtual ~IAudioPluginStateAccess() = default;
};

}  // namespace Orvel::Audio::Plugin

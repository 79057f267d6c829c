#pragma once
// The one record through which the editor and the plug-in model reach the engine's objects. It
// holds pointers only; each stays valid as long as the engine that filled it.
#include "core/containers/IVector.h"

namespace Orvel::Serialization {
class ISerializable;
class IHistoryManager;
}  // namespace Orvel::Serialization
namespace Orvel::Core {
template <class T>
class TIValue;
}
namespace Orvel::Math {
class IFunction;
class IBinaryFunction;
}  // namespace Orvel::Math
namespace Orvel::DataModel {
template <class T, class Info>
class TICaptureObject;
template <class T, class Info>
class TIConstCaptureObject;
template <class T, class Info>
class TICaptureObjectFactory;
template <class T, class Info>
class TIConstCaptureObjectFactory;
namespace Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
}  // namespace Objects
}  // namespace Orvel::DataModel
namespace Orvel::Audio::DSP {
class IConstFilterProductInfo;
class IProcessInfo;
}  // namespace Orvel::Audio::DSP

namespace Orvel::Audio::Plugin {

// Parameters as the editor binds to them: values in their own units with edit gestures.
using IConnectedParams = Containers::IVector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>>;
using IConnectedConstParams =
    Containers::IConstVector<DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>>;

// The thread-safe input objects (written by the editor) and output objects (read as copies).
template <class T, class Info>
using IConnectedInputs = Containers::IVector<DataModel::TICaptureObjectFactory<T, Info>>;
template <class T, class Info>
using IConnectedOutputs = Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, Info>>;
using IConnectedInputStrings = IConnectedInputs<const char*, DataModel::Objects::IConstStringInfo>;
using IConnectedInputCurves = IConnectedInputs<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using IConnectedInputSurfaces = IConnectedInputs<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using IConnectedInputCustomProperties =
    IConnectedInputs<const DataModel::Objects::IDynamicPropertyValue&, DataModel::Objects::IConstCustomPropertyInfo>;
using IConnectedOutputStrings = IConnectedOutputs<const char*, DataModel::Objects::IConstStringInfo>;
using IConnectedOutputCurves = IConnectedOutputs<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using IConnectedOutputSurfaces = IConnectedOutputs<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using IConnectedOutputCustomProperties =
    IConnectedOutputs<const DataModel::Objects::IDynamicPropertyValue&, DataModel::Objects::IConstCustomPropertyInfo>;

class IPackageInfo;
class IAudioPluginModel;
class IMIDIController;
class IAudioPluginDefaultSettings;
class IPresetsManager;
class IAudioPluginDataPath;

// The plug-in definition's five option bytes; only stateSavingEnabled acts (it allows saving
// state, presets and defaults). mayHostPlugins comes from the definition: false, the editor's skins host no
// plug-in.
struct CPluginFlags {
  bool option0 = false;
  bool option1 = true;
  bool stateSavingEnabled = true;
  bool option3 = false;
  bool option4 = false;
  bool mayHostPlugins = true;
};

class IPluginGUIConnections {
 public:
  virtual const DSP::IConstFilterProductInfo* GetProductInfo() const = 0;
  virtual const IPackageInfo* GetPackageInfo() const = 0;
  virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
  // Channel counts of the filter's current I/O configuration.
  virtual Core::TIValue<int>* GetInputsCount() const = 0;
  virtual Core::TIValue<int>* GetOutputsCount() const = 0;
  // The host binding's parameters: "Bypass" and the filter's inputs.
  virtual IConnectedParams* GetInputParams() const = 0;
  virtual IConnectedInputStrings* GetInputStrings() const = 0;
  virtual IConnectedInputCurves* GetInputCurves() const = 0;
  virtual IConnectedInputSurfaces* GetInputSurfaces() const = 0;
  virtual IConnectedInputCustomProperties* GetInputCustomProperties() const = 0;
  // The filter's outputs the host sees, read-only.
  virtual const IConnectedConstParams* GetOutputParams() const = 0;
  // The filter's outputs shown to the editor only.
  virtual const IConnectedConstParams* GetGUIOutputParams() const = 0;
  virtual IConnectedOutputStrings* GetOutputStrings() const = 0;
  virtual IConnectedOutputCurves* GetOutputCurves() const = 0;
  virtual IConnectedOutputSurfaces* GetOutputSurfaces() const = 0;
  virtual IConnectedOutputCustomProperties* GetOutputCustomProperties() const = 0;
  virtual IAudioPluginModel* GetPluginModel() const = 0;
  virtual Serialization::ISerializable* GetSerializable() const = 0;
  virtual Serialization::IHistoryManager* GetHistoryManager() const = 0;
  virtual IMIDIController* GetMIDIController() const = 0;
  virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
  // While true, the MIDI assignments follow the global defaults.
  virtual Core::TIValue<bool>* GetMIDIInputDefault() const = 0;
  virtual Core::TIValue<bool>* GetMIDIOutputDefault() const = 0;
  virtual IPresetsManager* GetPresetsManager() const = 0;
  virtual const IAudioPluginDataPath* GetDataPath() const = 0;
  virtual Core::TIValue<double>* GetSampleRate() const = 0;
  // 0 when the host gave none.
  virtual Core::TIValue<double>* GetMaxBlockSize() const = 0;
  virtual CPluginFlags GetFlags() const = 0;
  virtual ~IPluginGUIConnections() = default;
};

}  // namespace Orvel::Audio::Plugin

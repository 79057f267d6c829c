#pragma once
// The one interface through which the engine, the bypass manager, the VST binding and the channel
// adapters drive a DSP filter. Always inherited as a public virtual base. The filter keeps
// ownership of everything its getters return.
#include "core/containers/IVector.h"
#include "dsp/filter/CFilterConfig.h"
#include "dsp/filter/CProcessContext.h"

namespace Orvel::Core {
class IDirty;
}
namespace Orvel::Math {
class IFunction;
class IBinaryFunction;
}  // namespace Orvel::Math
namespace Orvel::Serialization {
class ISerializable;
}
namespace Orvel::DataModel::Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
}  // namespace Orvel::DataModel::Objects

namespace Orvel::Audio::DSP {

class IConstFilterProductInfo;
class IConstFilterProperties;
class IProcessInfo;
class IIOConfiguration;
class IOutputDataSync;
class ILegacyPresets;

using IConstParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;
using IConstStringInfos = Containers::IConstVector<DataModel::Objects::IConstStringInfo>;
using IConstCurveInfos = Containers::IConstVector<DataModel::Objects::IConstCurveInfo>;
using IConstSurfaceInfos = Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>;
using IConstCustomPropertyInfos = Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>;
using IConstDoubleValues = Containers::IConstValueVector<double>;
using IConstStringValues = Containers::IConstValueVector<const char*>;
using IConstCurveValues = Containers::IConstValueVector<const Math::IFunction&>;
using IConstSurfaceValues = Containers::IConstValueVector<const Math::IBinaryFunction&>;
using IConstCustomPropertyValues = Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue&>;
// Output change flags: the reader clears a flag once it has taken the value over.
using IDirtyFlags = Containers::IVector<Core::IDirty>;

class IFilter {
 public:
  virtual IFilter* Clone() const = 0;
  virtual const IConstFilterProductInfo& GetProductInfo() const = 0;
  virtual void Init(const CFilterConfig& config, double sampleRate) = 0;
  // The host suspended processing; work memory may be released until the next Init.
  virtual void Suspend() = 0;

  virtual const IConstParamInfos& GetInputParamsInfos() const = 0;
  virtual const IConstStringInfos& GetInputStringsInfos() const = 0;
  virtual const IConstCurveInfos& GetInputCurvesInfos() const = 0;
  virtual const IConstSurfaceInfos& GetInputSurfacesInfos() const = 0;
  virtual const IConstCustomPropertyInfos& GetInputCustomPropertiesInfos() const = 0;
  // Takes over the values of a property set at once (no ramp).
  virtual void ApplyProperties(const IConstFilterProperties& properties) = 0;

  virtual const IProcessInfo& GetProcessInfo() const = 0;
  virtual const IIOConfiguration& GetIOConfiguration() const = 0;
  // Samples the output may stay non-zero after the input fell silent; negative: never settles.
  virtual int GetTailLength() const = 0;
  // Moves only at Init or with a property change: the host is told of a new latency after blocks that carry one.
  virtual int GetLatency() const = 0;
  virtual void Process(const CProcessContext& context) = 0;
  // Process for a block without property changes whose streams are these unit-stride buffers of n samples each
  // (an output may be an input), for a filter that reads neither MIDI events nor the transport: the caller then
  // skips the streams' lookups. False, having done nothing, for a block the filter takes only through Process: a
  // filter that needs the block's MIDI events or transport must refuse.
  virtual bool ProcessPlain(const float* const* inputs, int inputsCount, float* const* outputs, int outputsCount,
                            int n) {
    return false;
  }
  // A block whose inputs are all silent; true when the output was computed, false when only cleared.
  virtual bool ProcessSilent(const CProcessContext& context) = 0;
  virtual void ResetState() = 0;
  // State beyond the properties, saved with the plug-in; non-null makes the engine lock around calls.
  virtual Serialization::ISerializable* GetInternalState() = 0;
  // The filter's own output pacing, or null to let the engine pace outputs.
  virtual IOutputDataSync* GetOutputDataSync() = 0;
  // At the output refresh rate: compute output values, then move computed objects into the outputs.
  virtual void ComputeOutputs() = 0;
  virtual void UpdateOutputCurves() = 0;

  // Read-only outputs the host sees.
  virtual const IConstParamInfos& GetOutputParamsInfos() const = 0;
  virtual const IConstDoubleValues& GetOutputParamsValues() const = 0;
  // Outputs published to the editor only.
  virtual const IConstParamInfos& GetGUIOutputParamsInfos() const = 0;
  virtual const IConstDoubleValues& GetGUIOutputParamsValues() const = 0;
  virtual const IConstStringInfos& GetOutputStringsInfos() const = 0;
  virtual const IConstStringValues& GetOutputStringsValues() const = 0;
  virtual IDirtyFlags& GetOutputStringsDirty() = 0;
  virtual const IConstCurveInfos& GetOutputCurvesInfos() const = 0;
  virtual const IConstCurveValues& GetOutputCurvesValues() const = 0;
  virtual IDirtyFlags& GetOutputCurvesDirty() = 0;
  virtual const IConstSurfaceInfos& GetOutputSurfacesInfos() const = 0;
  virtual const IConstSurfaceValues& GetOutputSurfacesValues() const = 0;
  virtual IDirtyFlags& GetOutputSurfacesDirty() = 0;
  virtual const IConstCustomPropertyInfos& GetOutputCustomPropertiesInfos() const = 0;
  virtual const IConstCustomPropertyValues& GetOutputCustomPropertiesValues() const = 0;
  virtual IDirtyFlags& GetOutputCustomPropertiesDirty() = 0;

  virtual const ILegacyPresets& GetLegacyPresets() const = 0;
  virtual ~IFilter() = default;
};

}  // namespace Orvel::Audio::DSP

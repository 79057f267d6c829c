#pragma once
// The base of every concrete filter: keeps the descriptions of inputs and outputs, the sample rate,
// latency, tail and chosen I/O configuration, skips silent blocks once the tail has passed, and
// leaves a handful of hooks to the concrete filter (prepare, reset, process a block, ...).
// A concrete filter provides Clone, GetProductInfo and GetProcessInfo and fills the info
// collections in its constructor.
#include <cstdint>

#include "core/containers/TDynamicCollection.h"
#include "datamodel/objects/CCurveInfo.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/CSurfaceInfo.h"
#include "dsp/filter/IFilter.h"

namespace Orvel::Audio::DSP {

class CBaseCoreDSPFilter : public virtual IFilter {
 public:
  using CParamInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo,
                                                        DataModel::Objects::IConstParamInfo, IConstParamInfos>;
  using CStringInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CStringInfo,
                                                         DataModel::Objects::IConstStringInfo, IConstStringInfos>;
  using CCurveInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo,
                                                        DataModel::Objects::IConstCurveInfo, IConstCurveInfos>;
  using CSurfaceInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CSurfaceInfo,
                                                          DataModel::Objects::IConstSurfaceInfo, IConstSurfaceInfos>;
  using CCustomPropertyInfos =
      CoreUtilities::TDynamicCollection<DataModel::Objects::CCustomPropertyInfo,
                                        DataModel::Objects::IConstCustomPropertyInfo, IConstCustomPropertyInfos>;

  CBaseCoreDSPFilter() = default;
  CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other) = default;
  CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;
  ~CBaseCoreDSPFilter() override = default;

  // Prepare, the defaults when asked, then Reset.
  void Init(const CFilterConfig& config, double sampleRate) override;
  void Suspend() override {}

  const IConstParamInfos& GetInputParamsInfos() const override { return mInputParamsInfos; }
  const IConstStringInfos& GetInputStringsInfos() const override { return mInputStringsInfos; }
  const IConstCurveInfos& GetInputCurvesInfos() const override { return mInputCurvesInfos; }
  const IConstSurfaceInfos& GetInputSurfacesInfos() const override { return mInputSurfacesInfos; }
  const IConstCustomPropertyInfos& GetInputCustomPropertiesInfos() const override {
    return mInputCustomPropertiesInfos;
  }
  // Parameters only, and only when one of them changed; filters with other inputs override this.
  void ApplyProperties(const IConstFilterProperties& properties) override;

  // The configuration chosen at Init when it exists, otherwise the default one (the process info).
  const IIOConfiguration& GetIOConfiguration() const override;
  int GetTailLength() const override { return mTailLength; }
  int GetLatency() const override { return mLatency; }
  void Process(const CProcessContext& context) override;
  bool ProcessSilent(const CProcessContext& context) override;
  void ResetState() override { Reset(); }
  Serialization::ISerializable* GetInternalState() override { return nullptr; }
  IOutputDataSync* GetOutputDataSync() override { return nullptr; }
  void ComputeOutputs() override;
  void UpdateOutputCurves() override {}

  const IConstParamInfos& GetOutputParamsInfos() const override { return mOutputParamsInfos; }
  const IConstDoubleValues& GetOutputParamsValues() const override;
  const IConstParamInfos& GetGUIOutputParamsInfos() const override { return mGUIOutputParamsInfos; }
  const IConstDoubleValues& GetGUIOutputParamsValues() const override;
  const IConstStringInfos& GetOutputStringsInfos() const override { return mOutputStringsInfos; }
  const IConstStringValues& GetOutputStringsValues() const override;
  IDirtyFlags& GetOutputStringsDirty() override;
  const IConstCurveInfos& GetOutputCurvesInfos() const override { return mOutputCurvesInfos; }
  const IConstCurveValues& GetOutputCurvesValues() const override;
  IDirtyFlags& GetOutputCurvesDirty() override;
  const IConstSurfaceInfos& GetOutputSurfacesInfos() const override { return mOutputSurfacesInfos; }
  const IConstSurfaceValues& GetOutputSurfacesValues() const override;
  IDirtyFlags& GetOutputSurfacesDirty() override;
  const IConstCustomPropertyInfos& GetOutputCustomPropertiesInfos() const override {
    return mOutputCustomPropertiesInfos;
  }
  const IConstCustomPropertyValues& GetOutputCustomPropertiesValues() const override;
  IDirtyFlags& GetOutputCustomPropertiesDirty() override;
  const ILegacyPresets& GetLegacyPresets() const override;

  double GetSampleRate() const { return mSampleRate; }
  std::int64_t GetSilentSamplesCount() const { return mSilentSamplesCount; }

 protected:
  // Takes the parameter values at once.
  virtual void SetProperties(const IConstDoubleValues& values) {}
  // A silent block was skipped instead of computed.
  virtual void SkipSilentSamples(int count) {}
  virtual void ComputeOutputParams() {}
  virtual void ComputeOutputCurves() {}
  // Sizes buffers and sets latency and tail for the rate.
  virtual void Prepare(const CFilterConfig& config, double sampleRate) {}
  // Clears all processing history.
  virtual void Reset() {}
  // After every computed block, with its context (silent blocks: with silent inputs); a filter that takes over
  // ProcessPlain calls it there itself, or does without it.
  virtual void PostProcess(const CProcessContext& context) {}
  // True keeps silent blocks computed after the tail has passed.
  virtual bool NeedsProcessing() const { return false; }
  // The filter's signal path; variations may be null (nothing changed in the block).
  virtual void ProcessBlock(const IAudioStreams& inputs, IAudioStreams& outputs, int samplesCount,
                            const IConstFilterPropertiesVariations* variations) {}

  // Makes the input parameter descriptions copies of the given ones.
  void SetInputParamsInfos(const IConstParamInfos& infos) { mInputParamsInfos.CopyFrom(infos); }

  double mSampleRate = 0.0;
  int mTailLength = 0;
  int mLatency = 0;
  CParamInfos mInputParamsInfos;
  CStringInfos mInputStringsInfos;
  CCurveInfos mInputCurvesInfos;
  CSurfaceInfos mInputSurfacesInfos;
  CCustomPropertyInfos mInputCustomPropertiesInfos;
  CParamInfos mOutputParamsInfos;
  CParamInfos mGUIOutputParamsInfos;
  CStringInfos mOutputStringsInfos;
  CCurveInfos mOutputCurvesInfos;
  CSurfaceInfos mOutputSurfacesInfos;
  CCustomPropertyInfos mOutputCustomPropertiesInfos;
  std::int64_t mSilentSamplesCount = 0;
  int mIOConfiguration = -1;
};

}  // namespace Orvel::Audio::DSP

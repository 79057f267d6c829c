// A measuring filter: per input channel a peak level with attack, hold and release, a slower held level,
// the highest level and a clip flag, published as four read-only output parameters per channel ("Peak",
// "Peak Hold", "Peak Max", "Clipped"). It has no outputs and never writes audio.
#pragma once

#include "datamodel/objects/CParamsValues.h"
#include "dsp/analysis/CPeakMeterCore.h"
#include "dsp/filter/CBaseCoreDSPFilter.h"
#include "dsp/info/CProcessInfo.h"

#include <vector>

namespace Orvel::Audio::DSP::Filters {

struct CPeakMeterConfig {
  int channels = 1;
  double minLevel = -60;     // dB, the floor of every reading
  double maxLevel = 0;       // dB, top of "Peak" and "Peak Hold"
  double peakMaxLevel = 10;  // dB, top of "Peak Max"
  // True publishes the readings to the editor only, false to the host as well.
  bool editorOnly = false;
};

class CPeakMeter : public CBaseCoreDSPFilter {
 public:
  explicit CPeakMeter(const CPeakMeterConfig& config);
  CPeakMeter(const CPeakMeter& other);
  CPeakMeter& operator=(const CPeakMeter&) = delete;
  ~CPeakMeter() override = default;

  IFilter* Clone() const override;
  const IConstFilterProductInfo& GetProductInfo() const override;
  const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
  int GetTailLength() const override { return m_core.GetTailLength(); }

  const IConstDoubleValues& GetOutputParamsValues() const override;
  const IConstDoubleValues& GetGUIOutputParamsValues() const override;

  int GetChannelCount() const { return m_core.GetChannelCount(); }
  const CPeakMeterCore& GetCore() const { return m_core; }

  // Meters `count` samples of every channel straight from a caller's buffers, samples[c] advancing by strides[c]
  // (a null one meters nothing): what a block over these streams without variations does, minus the passage
  // through Process. Allocates nothing.
  void Meter(const float* const* samples, const int* strides, int count);

  // The seven parameter descriptions shared by every meter.
  static const IConstParamInfos& ParamInfos();

 protected:
  void SetProperties(const IConstDoubleValues& values) override;
  void Reset() override { m_core.Reset(); }
  void PostProcess(const CProcessContext& context) override;
  void ComputeOutputParams() override;

 private:
  void SetupOutputs();

  std::vector<const float*> m_samples;
  std::vector<int> m_strides;
  CProcessInfo m_processInfo;
  CPeakMeterCore m_core;
  CPeakMeterConfig m_config;
  CParamsValues m_values;
  double m_params[CPeakMeterCore::kParamCount];
};

}  // namespace Orvel::Audio::DSP::Filters

// A measuring filter: one FFT analyzer core per input channel, published as two level curves per channel
// ("Instant Spectrum" and "Max Spectrum", dB over Hz). It has no outputs and never writes audio.
#pragma once

#include "core/containers/CDirty.h"
#include "core/containers/TDynamicCollection.h"
#include "core/containers/TInlineOrHeapArray.h"
#include "core/containers/ValueVector.h"
#include "dsp/analysis/TFFTAnalyzer.h"
#include "dsp/filter/CBaseCoreDSPFilter.h"
#include "dsp/info/CProcessInfo.h"
#include "math/lut/LUTFunctions.h"

#include <cstdint>
#include <vector>

namespace Orvel::Audio::DSP::Filters {

struct CSpectrumAnalyzerConfig {
  int channels = 1;
  double minFrequency = 20;  // Hz, the displayed range of the instant curve
  double maxFrequency = 22000;
  double minLevel = -120;  // dB, bottom of the displayed level range
  // Seeds the random frame phase; 0 takes a fresh seed per analyzer. Equal seeds give equal analyses.
  std::uint64_t phaseSeed = 0;
  // False leaves the "Max Spectrum" curves empty and never marks them changed, for an owner that publishes only the
  // instant ones: their tables are then neither sized nor copied.
  bool maximumCurves = true;
};

class CSpectrumAnalyzer : public CBaseCoreDSPFilter {
 public:
  enum EParam { kPrecision, kSpeed, kAttack, kRelease, kPeakReset, kAbsThreshold, kRelThreshold, kParamCount };

  using CCurveFunction = Math::CDoubleSplineLUTFunction;
  using CCore = Algorithm::TFFTAnalyzer<float, double, CCurveFunction::TableType>;
  using CCurves = Containers::ValueVector<const Math::IFunction&, Core::WrappedPtr<const Math::IFunction>>;
  using CDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty, Containers::IVector<Core::IDirty>,
                                                        Core::TInlineOrHeapArray<Core::CDirty, 4>>;

  explicit CSpectrumAnalyzer(const CSpectrumAnalyzerConfig& config);
  // An independent copy of the analysis; it draws a frame phase of its own.
  CSpectrumAnalyzer(const CSpectrumAnalyzer& other);
  CSpectrumAnalyzer& operator=(const CSpectrumAnalyzer&) = delete;
  ~CSpectrumAnalyzer() override = default;

  IFilter* Clone() const override;
  const IConstFilterProductInfo& GetProductInfo() const override;
  const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
  int GetTailLength() const override;

  void UpdateOutputCurves() override;
  const IConstCurveValues& GetOutputCurvesValues() const override { return m_curves; }
  IDirtyFlags& GetOutputCurvesDirty() override { return m_dirty; }

  // Every core starts again from silence (TFFTAnalyzer::Restart); allocation-free, for the processing thread.
  void Restart();

  int GetChannelCount() const { return m_cores.GetCount(); }
  const CCore& GetCore(int channel) const { return m_cores[channel]; }
  double GetPhase() const { return m_phase; }

  // The seven parameter descriptions shared by every analyzer.
  static const IConstParamInfos& ParamInfos();

 protected:
  void SetProperties(const IConstDoubleValues& values) override;
  void Reset() override;
  void ProcessBlock(const IAudioStreams& inputs, IAudioStreams& outputs, int samplesCount,
                    const IConstFilterPropertiesVariations* variations) override;
  void ComputeOutputCurves() override;

 private:
  void SetupOutputs();
  void DrawPhase();

  CProcessInfo m_processInfo;
  // Kept inside the analyzer for a stereo signal, as the flags and the new-curve marks its block reads.
  Core::TInlineOrHeapArray<CCore, 2> m_cores;
  CCurves m_curves;
  CDirtyFlags m_dirty;
  std::vector<CCurveFunction> m_instant;
  std::vector<CCurveFunction> m_maximum;
  Core::TInlineOrHeapArray<char, 8> m_newCurves;
  CSpectrumAnalyzerConfig m_config;
  std::uint64_t m_random = 0;
  double m_phase = 0;
  double m_params[kParamCount];
};

}  // namespace Orvel::Audio::DSP::Filters

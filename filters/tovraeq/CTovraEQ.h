#pragma once
#include <vector>

#include "core/containers/CDirty.h"
#include "core/containers/TDynamicCollection.h"
#include "core/containers/TInlineOrHeapArray.h"
#include "core/containers/ValueVector.h"
#include "datamodel/objects/CParamsValues.h"
#include "dsp/analysis/CPeakMeter.h"
#include "dsp/analysis/CSpectrumAnalyzer.h"
#include "dsp/filter/CBaseCoreDSPFilter.h"
#include "dsp/filter/COutputDirty.h"
#include "dsp/properties/CDynamicParamsValues.h"
#include "filters/tovraeq/CTovraEQEngine.h"
#include "filters/tovraeq/TovraEQResponse.h"

namespace PluginsFilters {

// The mono equalizer as a framework filter: one input stream, one output stream, thirteen parameters.
// Its processed output feeds a peak meter (always) and a spectrum analyzer (while "Analysis" is on and anyone
// reads a spectrum curve; a reader that arrives finds the spectrum restarted from silence). For
// the editor it publishes the meter's "Peak" and "Peak Hold" as private outputs, and two curves: the
// frequency response of the kernel the audio runs through and the analyzer's instant spectrum.
class CTovraEQ : public Orvel::Audio::DSP::CBaseCoreDSPFilter {
 public:
  // Output curves, in order.
  enum EOutputCurve { kResponseCurve, kSpectrumCurve };

  CTovraEQ();
  // A copy analyses and meters on its own, and must be initialised before it processes.
  CTovraEQ(const CTovraEQ& other);
  CTovraEQ& operator=(const CTovraEQ&) = delete;

  Orvel::Audio::DSP::IFilter* Clone() const override;
  const Orvel::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  const Orvel::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
  // The analyzer's tail, and never less than the kernel's.
  int GetTailLength() const override;

  // A steady block without a reader of the spectrum; a derived filter that post-processes takes Process.
  bool ProcessPlain(const float* const* inputs, int inputsCount, float* const* outputs, int outputsCount,
                    int n) override;

  void UpdateOutputCurves() override;
  const Orvel::Audio::DSP::IConstDoubleValues& GetGUIOutputParamsValues() const override { return mPrivateValues; }
  const Orvel::Audio::DSP::IConstCurveValues& GetOutputCurvesValues() const override { return mCurves; }
  Orvel::Audio::DSP::IDirtyFlags& GetOutputCurvesDirty() override { return mCurvesDirty; }

  // What Process does for one channel's streams in a block without parameter changes, without the context
  // around them: the two-channel filters run their halves through it.
  void ProcessSteady(const Orvel::Audio::DSP::IAudioStream& input, Orvel::Audio::DSP::IAudioStream& output,
                     int samplesCount);
  // left.ProcessSteady then right.ProcessSteady, their convolutions side by side.
  static void ProcessSteadyPair(CTovraEQ& left, const Orvel::Audio::DSP::IAudioStream& leftInput,
                                Orvel::Audio::DSP::IAudioStream& leftOutput, CTovraEQ& right,
                                const Orvel::Audio::DSP::IAudioStream& rightInput,
                                Orvel::Audio::DSP::IAudioStream& rightOutput, int samplesCount);
  // The same over unit-stride samples already cut to the block: no stream is asked for anything.
  static void ProcessSteadyPair(CTovraEQ& left, const float* leftInput, float* leftOutput, CTovraEQ& right,
                                const float* rightInput, float* rightOutput, int samplesCount);

  const CTovraEQEngine& GetEngine() const { return mEngine; }
  const Orvel::Audio::DSP::Filters::CSpectrumAnalyzer& GetAnalyzer() const { return mAnalyzer; }
  const Orvel::Audio::DSP::Filters::CPeakMeter& GetMeter() const { return mMeter; }

 protected:
  // `channels` streams (1 to the engine's maximum) run through one kernel, gain and ramp; the channel count
  // also sizes the analyzer, the meter, the private outputs and the spectrum curves. The resolution factor
  // k sets the base frequency 160/k Hz of the kernel size. A derived filter with several channels gives
  // its own process information.
  CTovraEQ(int channels, int resolutionFactor);

  CTovraEQEngine& Engine() { return mEngine; }

  void SetProperties(const Orvel::Audio::DSP::IConstDoubleValues& values) override;
  void SkipSilentSamples(int count) override;
  void ComputeOutputParams() override;
  void Prepare(const Orvel::Audio::DSP::CFilterConfig& config, double sampleRate) override;
  void Reset() override;
  void ProcessBlock(const Orvel::Audio::DSP::IAudioStreams& inputs, Orvel::Audio::DSP::IAudioStreams& outputs,
                    int samplesCount, const Orvel::Audio::DSP::IConstFilterPropertiesVariations* variations) override;

 private:
  using CCurves = Orvel::Containers::ValueVector<const Orvel::Math::IFunction&,
                                                 Orvel::Core::WrappedPtr<const Orvel::Math::IFunction>>;
  // The spectrum curves' flags also carry whether anyone reads them; a stereo filter's sit inside it.
  using CDirtyFlags =
      Orvel::CoreUtilities::TDynamicCollection<Orvel::Audio::DSP::COutputDirty, Orvel::Core::IDirty,
                                               Orvel::Containers::IVector<Orvel::Core::IDirty>,
                                               Orvel::Core::TInlineOrHeapArray<Orvel::Audio::DSP::COutputDirty, 4>>;

  void SetupOutputs();
  // The steady block's channel and its sample count.
  int SteadyIO(const Orvel::Audio::DSP::IAudioStream& input, Orvel::Audio::DSP::IAudioStream& output, int samplesCount,
               CTovraEQChannelIO& io);
  void Measure(Orvel::Audio::DSP::IAudioStreams& outputs, const CTovraEQChannelIO* io, int channels, int count);
  // Measure for one channel's output samples, streams made for the analyzer only when it runs.
  void Measure(const CTovraEQChannelIO& io, int count);
  // Whether the analyzer takes this block; a reader new since the last block restarts it.
  bool IsAnalysisDue();
  void Meter(const CTovraEQChannelIO* io, int channels, int count);
  bool IsSpectrumRead() const;

  int mChannels;
  CTovraEQEngine mEngine;
  Orvel::Audio::DSP::Filters::CSpectrumAnalyzer mAnalyzer;
  Orvel::Audio::DSP::Filters::CPeakMeter mMeter;
  // The meter values the editor shows, inside the filter (written every block).
  Orvel::Audio::DSP::CParamsValues mPrivateValues;
  // The kernel's response in dB over Hz; it takes the taps of every new kernel.
  CTovraEQResponse mResponse;
  CCurves mCurves;
  CDirtyFlags mCurvesDirty;
  // Whether the last block had a reader of the spectrum; audio thread only. Read until told otherwise, so that
  // a filter without an engine to tell it never restarts its analysis.
  bool mSpectrumRead = true;
};

}  // namespace PluginsFilters

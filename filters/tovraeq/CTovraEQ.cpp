#include "filters/tovraeq/CTovraEQ.h"
#include "datamodel/objects/ParamRounding.h"

#include <algorithm>

#include "datamodel/objects/CLogPositionMapper.h"
#include "datamodel/objects/CParamValueToText.h"
#include "dsp/info/CProcessInfo.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"
#include "dsp/properties/IFilterProperties.h"
#include "dsp/streams/CAudioStreams.h"
#include "filters/tovraeq/TovraEQInfo.h"
#include "filters/tovraeq/TovraEQParamInfos.h"
#include "filters/tovraeq/TovraEQResponse.h"

namespace PluginsFilters {

using namespace Orvel::Audio::DSP;
using Orvel::DataModel::Objects::CCurveInfo;
using Orvel::DataModel::Objects::CLogPositionMapper;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::CParamValueToText;

namespace {

using Orvel::DataModel::Objects::kParamTypeReal;

// Values beyond the given count keep `fallback`; the engine itself skips NaN and infinities.
void ReadParams(const IConstDoubleValues& values, const double* fallback, double* out) {
  const int count = std::min(values.GetCount(), static_cast<int>(kTovraEQParamCount));
  for (int i = 0; i < kTovraEQParamCount; ++i) out[i] = i < count ? values.Get(i) : fallback[i];
}

Filters::CSpectrumAnalyzerConfig AnalyzerConfig(int channels) {
  Filters::CSpectrumAnalyzerConfig config;
  config.channels = channels;
  config.minFrequency = 20;
  config.maxFrequency = 22000;
  config.minLevel = -120;
  // Only the instant spectrum is published.
  config.maximumCurves = false;
  return config;
}

Filters::CPeakMeterConfig MeterConfig(int channels) {
  Filters::CPeakMeterConfig config;
  config.channels = channels;
  config.minLevel = -60;
  config.maxLevel = 0;
  config.peakMaxLevel = 10;
  config.editorOnly = false;
  return config;
}

CParamInfo FrequencyAxis() {
  return CParamInfo(kParamTypeReal, "Frequency", "Hz", "", new CParamValueToText("%.0f", false, "{value}"), 20, 22000,
                    20, new CLogPositionMapper(kParamTypeReal, 20, 22000));
}

CParamInfo GainAxis(double min, double max, double defaultValue) {
  return CParamInfo(kParamTypeReal, "Gain", "dB", "", nullptr, min, max, defaultValue);
}

}  // namespace

CTovraEQ::CTovraEQ() : CTovraEQ(1, 1) {}

CTovraEQ::CTovraEQ(int channels, int resolutionFactor)
    : mChannels(std::clamp(channels, 1, CTovraEQEngine::kMaxChannels)),
      mEngine(resolutionFactor, mChannels),
      mAnalyzer(AnalyzerConfig(mChannels)),
      mMeter(MeterConfig(mChannels)) {
  mInputParamsInfos.SetSize(kTovraEQParamCount);
  for (int i = 0; i < kTovraEQParamCount; ++i) SetupTovraEQParamInfo(i, mInputParamsInfos.GetVector()[i]);
  SetupOutputs();
}

CTovraEQ::CTovraEQ(const CTovraEQ& other)
    : IFilter(),
      CBaseCoreDSPFilter(other),
      mChannels(other.mChannels),
      mEngine(other.mEngine),
      mAnalyzer(other.mAnalyzer),
      mMeter(other.mMeter),
      mPrivateValues(other.mPrivateValues),
      mResponse(other.mResponse),
      mCurvesDirty(other.mCurvesDirty) {
  SetupOutputs();
}

void CTovraEQ::SetupOutputs() {
  // The meter's "Peak" and "Peak Hold" of each channel, for the editor only.
  const IConstParamInfos& meterInfos = mMeter.GetOutputParamsInfos();
  const int meterChannels = mMeter.GetChannelCount();
  mGUIOutputParamsInfos.SetSize(2 * meterChannels);
  for (int c = 0; c < meterChannels; ++c) {
    mGUIOutputParamsInfos.GetVector()[2 * c] = meterInfos.Get(4 * c + Filters::CPeakMeterCore::kPeak);
    mGUIOutputParamsInfos.GetVector()[2 * c + 1] = meterInfos.Get(4 * c + Filters::CPeakMeterCore::kPeakHold);
  }
  if (mPrivateValues.GetCount() != 2 * meterChannels) {
    mPrivateValues.SetCount(2 * meterChannels);
    for (int i = 0; i < 2 * meterChannels; ++i) mPrivateValues.Set(i, mGUIOutputParamsInfos.Get(i).GetDefault());
  }

  const CParamInfo frequency = FrequencyAxis();
  mOutputCurvesInfos.SetSize(mChannels + 1);
  mOutputCurvesInfos.GetVector()[kResponseCurve] =
      CCurveInfo("Frequency Response (Gain)", "", frequency, GainAxis(-40, 40, 0));
  const CCurveInfo spectrum("Spectrum", "", frequency, GainAxis(-120, 0, -120));
  for (int c = 0; c < mChannels; ++c) mOutputCurvesInfos.GetVector()[kSpectrumCurve + c] = spectrum;

  mCurves.SetCount(mChannels + 1);
  mCurves.Set(kResponseCurve, mResponse);
  for (int c = 0; c < mChannels; ++c) mCurves.Set(kSpectrumCurve + c, mAnalyzer.GetOutputCurvesValues().Get(2 * c));
  mCurvesDirty.SetSize(mChannels + 1);
}

IFilter* CTovraEQ::Clone() const {
  return new CTovraEQ(*this);
}

const IConstFilterProductInfo& CTovraEQ::GetProductInfo() const {
  return TovraEQProductInfo();
}

const IProcessInfo& CTovraEQ::GetProcessInfo() const {
  return TovraEQProcessInfo();
}

int CTovraEQ::GetTailLength() const {
  // The analyzer's display settles last; the audio itself rings for one kernel length.
  return std::max(mAnalyzer.GetTailLength(), mEngine.GetKernelLength());
}

void CTovraEQ::SetProperties(const IConstDoubleValues& values) {
  double params[kTovraEQParamCount];
  ReadParams(values, mEngine.GetParams(), params);
  mEngine.SetProperties(params);
}

void CTovraEQ::SkipSilentSamples(int count) {
  mEngine.FeedSilence(count);
}

void CTovraEQ::Prepare(const CFilterConfig& config, double sampleRate) {
  // The shared descriptions are built on first use; that must not be a silent block on the audio thread.
  TovraEQProductInfo();
  TovraEQProcessInfo();
  mAnalyzer.GetProductInfo();
  mMeter.GetProductInfo();
  if (!mEngine.Prepare(sampleRate, std::max(config.maxBlockSize, 0))) return;
  mLatency = mEngine.GetLatency();

  // Shown from the start; the first refresh still announces it.
  mResponse.Prepare(sampleRate, mEngine.GetKernelLength());
  mResponse.SetTaps(mEngine.GetKernel());

  // The measuring filters always run on their own default settings.
  CFilterConfig measuring = config;
  measuring.applyDefaults = true;
  mAnalyzer.Init(measuring, sampleRate);
  mMeter.Init(measuring, sampleRate);
}

void CTovraEQ::Reset() {
  mEngine.Reset();
  mAnalyzer.ResetState();
  mMeter.ResetState();
}

void CTovraEQ::ProcessBlock(const IAudioStreams& inputs, IAudioStreams& outputs, int samplesCount,
                            const IConstFilterPropertiesVariations* variations) {
  const int channels = std::min({mChannels, inputs.GetCount(), outputs.GetCount()});
  // A host block longer than the streams it hands over is cut to what the streams hold. Without a stream
  // or a sample nothing is filtered, but the block's final parameters still become the filter's.
  int count = channels > 0 ? std::max(samplesCount, 0) : 0;
  CTovraEQChannelIO io[CTovraEQEngine::kMaxChannels];
  // Each stream asked once for what it shows (every question is a virtual call), its samples to write apart.
  for (int c = 0; c < channels; ++c) {
    const CAudioStreamView in = inputs.Get(c).GetView();
    IAudioStream& output = outputs.Get(c);
    const CAudioStreamView out = output.GetView();
    count = std::max(std::min({count, in.count, out.count}), 0);
    io[c].in = in.samples;
    io[c].inStride = in.stride;
    io[c].out = output.GetSamples();
    io[c].outStride = out.stride;
  }
  if (!variations) {
    mEngine.ProcessBlock(io, channels, count);
  } else {
    double from[kTovraEQParamCount];
    double to[kTovraEQParamCount];
    ReadParams(variations->GetCurrentProperties().GetParamsValues(), mEngine.GetParams(), from);
    ReadParams(variations->GetNextProperties().GetParamsValues(), from, to);
    mEngine.ProcessBlock(io, channels, count, from, to);
  }
  // The meter (and the analyzer) run on every block with streams, empty ones included.
  if (channels > 0) Measure(outputs, io, channels, count);
}

bool CTovraEQ::ProcessPlain(const float* const* inputs, int inputsCount, float* const* outputs, int outputsCount,
                            int n) {
  const int channels = std::min({mChannels, inputsCount, outputsCount});
  // The analyzer reads streams: a block it takes runs through Process.
  if (channels < 1 || n < 1 || IsSpectrumRead()) return false;
  mSilentSamplesCount = 0;
  CTovraEQChannelIO io[CTovraEQEngine::kMaxChannels];
  for (int c = 0; c < channels; ++c) io[c] = {inputs[c], 1, outputs[c], 1};
  mEngine.ProcessBlock(io, channels, n);
  // What Measure does without a reader: the next reader restarts the analysis.
  mSpectrumRead = false;
  Meter(io, channels, n);
  return true;
}

int CTovraEQ::SteadyIO(const IAudioStream& input, IAudioStream& output, int samplesCount, CTovraEQChannelIO& io) {
  mSilentSamplesCount = 0;
  const CAudioStreamView in = input.GetView();
  const CAudioStreamView out = output.GetView();
  io.in = in.samples;
  io.inStride = in.stride;
  io.out = output.GetSamples();
  io.outStride = out.stride;
  return std::max(std::min({samplesCount, in.count, out.count}), 0);
}

void CTovraEQ::ProcessSteady(const IAudioStream& input, IAudioStream& output, int samplesCount) {
  CTovraEQChannelIO io;
  const int count = SteadyIO(input, output, samplesCount, io);
  mEngine.ProcessBlock(&io, 1, count);
  CAudioStreamToStreams outputs(&output);
  Measure(outputs, &io, 1, count);
}

void CTovraEQ::ProcessSteadyPair(CTovraEQ& left, const IAudioStream& leftInput, IAudioStream& leftOutput,
                                 CTovraEQ& right, const IAudioStream& rightInput, IAudioStream& rightOutput,
                                 int samplesCount) {
  CTovraEQChannelIO io[2];
  const int count = left.SteadyIO(leftInput, leftOutput, samplesCount, io[0]);
  if (right.SteadyIO(rightInput, rightOutput, samplesCount, io[1]) != count) {
    left.ProcessSteady(leftInput, leftOutput, samplesCount);
    right.ProcessSteady(rightInput, rightOutput, samplesCount);
    return;
  }
  CTovraEQEngine::ProcessSteadyPair(left.mEngine, io[0], right.mEngine, io[1], count);
  CAudioStreamToStreams leftOutputs(&leftOutput), rightOutputs(&rightOutput);
  left.Measure(leftOutputs, &io[0], 1, count);
  right.Measure(rightOutputs, &io[1], 1, count);
}

void CTovraEQ::ProcessSteadyPair(CTovraEQ& left, const float* leftInput, float* leftOutput, CTovraEQ& right,
                                 const float* rightInput, float* rightOutput, int samplesCount) {
  const int count = std::max(samplesCount, 0);
  left.mSilentSamplesCount = 0;
  right.mSilentSamplesCount = 0;
  const CTovraEQChannelIO io[2] = {{leftInput, 1, leftOutput, 1}, {rightInput, 1, rightOutput, 1}};
  CTovraEQEngine::ProcessSteadyPair(left.mEngine, io[0], right.mEngine, io[1], count);
  left.Measure(io[0], count);
  right.Measure(io[1], count);
}

bool CTovraEQ::IsAnalysisDue() {
  // Frames are computed only for a reader; one that arrives sees no frame from before it came.
  const bool read = IsSpectrumRead();
  if (read && !mSpectrumRead) mAnalyzer.Restart();
  mSpectrumRead = read;
  // "Analysis" as the block ends.
  return read && mEngine.IsAnalysisOn();
}

void CTovraEQ::Measure(IAudioStreams& outputs, const CTovraEQChannelIO* io, int channels, int count) {
  if (IsAnalysisDue()) {
    CProcessContext context;
    context.inputs = &outputs;
    context.outputs = &outputs;
    context.samplesCount = count;
    mAnalyzer.Process(context);
  }
  Meter(io, channels, count);
}

void CTovraEQ::Measure(const CTovraEQChannelIO& io, int count) {
  if (IsAnalysisDue()) {
    CAudioStream stream(io.out, count * io.outStride, io.outStride);
    CAudioStreamToStreams outputs(&stream);
    CProcessContext context;
    context.inputs = &outputs;
    context.outputs = &outputs;
    context.samplesCount = count;
    mAnalyzer.Process(context);
  }
  Meter(&io, 1, count);
}

void CTovraEQ::Meter(const CTovraEQChannelIO* io, int channels, int count) {
  // The meter reads the output buffers the block already found, once per block rather than through its own
  // Process; with fewer streams than channels it meters nothing, as its Process would.
  if (channels < mMeter.GetChannelCount()) return;
  const float* samples[CTovraEQEngine::kMaxChannels];
  int strides[CTovraEQEngine::kMaxChannels];
  for (int c = 0; c < mMeter.GetChannelCount(); ++c) {
    samples[c] = io[c].out;
    strides[c] = io[c].outStride;
  }
  mMeter.Meter(samples, strides, count);
}

bool CTovraEQ::IsSpectrumRead() const {
  const auto& flags = mCurvesDirty.GetVector();
  for (int c = 0; c < mChannels; ++c)
    if (flags[kSpectrumCurve + c].IsRead()) return true;
  return false;
}

void CTovraEQ::ComputeOutputParams() {
  mAnalyzer.ComputeOutputs();
  mMeter.ComputeOutputs();
  const IConstDoubleValues& meter = mMeter.GetOutputParamsValues();
  for (int c = 0; 2 * c + 1 < mPrivateValues.GetCount(); ++c) {
    mPrivateValues.Set(2 * c, meter.Get(4 * c + Filters::CPeakMeterCore::kPeak));
    mPrivateValues.Set(2 * c + 1, meter.Get(4 * c + Filters::CPeakMeterCore::kPeakHold));
  }
}

void CTovraEQ::UpdateOutputCurves() {
  mAnalyzer.UpdateOutputCurves();
  mMeter.UpdateOutputCurves();
  IDirtyFlags& spectra = mAnalyzer.GetOutputCurvesDirty();
  for (int c = 0; c < mChannels; ++c) {
    Orvel::Core::IDirty& instant = spectra.Get(2 * c);
    if (!instant.IsDirty()) continue;
    instant.Clear();
    mCurvesDirty.Get(kSpectrumCurve + c).SetDirty();
    mCurves.Set(kSpectrumCurve + c, mAnalyzer.GetOutputCurvesValues().Get(2 * c));
  }
  // Under the block lock, often on the audio thread: the taps are copied, and the transform is left to the
  // readers' copies.
  if (mEngine.ConsumeKernelChanged()) {
    mResponse.SetTaps(mEngine.GetKernel());
    mCurvesDirty.Get(kResponseCurve).SetDirty();
  }
}

}  // namespace PluginsFilters

/*
 * Wraps a level-metering core as a filter that reads its input streams and publishes the readings
 * as parameters. Settings pass through SetProperties to m_core, PostProcess or the direct route
 * Meter feeds samples to that same core, and ComputeOutputParams copies its readings into
 * m_values. One of two getters, host or editor, returns m_values, as m_config.editorOnly decides.
 * The channel count is fixed at construction, at least 1, and sizes the stream arrays, the core
 * and m_values alike, so the loops share one bound.
 */
#include "dsp/analysis/CPeakMeter.h"
#include "datamodel/objects/ParamRounding.h"

#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamValueToText.h"
#include "dsp/analysis/ChannelNames.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"
#include "dsp/properties/IFilterProperties.h"

#include <algorithm>

namespace Orvel::Audio::DSP::Filters {
namespace {

using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;

using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeReal;
using DataModel::Objects::kParamTypeTrigger;

// A row has no minimum because ParamInfos passes 0 for all of them.
struct CMeterParamRow {
  int type;
  const char* name;
  const char* unit;
  double max, defaultValue;
  const char* comment;
};

// Rows are matched to the core's parameters by position alone, so their order must follow its
// indexes. The maxima repeat kMeterMax in the core, which clamps to its own copy.
constexpr CMeterParamRow kMeterParams[CPeakMeterCore::kParamCount] = {
    {kParamTypeReal, "Attack", "ms", 1000, 0, ""},
    {kParamTypeReal, "Hold", "ms", 500, 0, ""},
    {kParamTypeReal, "Release", "ms", 3000, 400, ""},
    {kParamTypeReal, "Meter Hold", "ms", 3000, 1500, ""},
    {kParamTypeReal, "Hold Reset Speed", "dB/s", 60, 15, ""},
    {kParamTypeTrigger, "Clip Reset", "", 1, 0, "Resets the Clip Memory when value changes"},
    {kParamTypeTrigger, "Max Peak Reset", "", 1, 0, "Resets the Max Value Memory when value changes"},
};

// The minimum doubles as the default, so a level that has not been computed yet reads the floor.
CParamInfo LevelInfo(const char* name, double min, double max) {
  return CParamInfo(kParamTypeReal, name, "dB", "", new CParamValueToText("%+.1f", false, "{value}"), min, max, min);
}

}  // namespace

const IConstParamInfos& CPeakMeter::ParamInfos() {
  // Built once, on the first call, and then shared; the language makes this initialization
  // thread-safe.
  static const CBaseCoreDSPFilter::CParamInfos infos = [] {
    CBaseCoreDSPFilter::CParamInfos result(CPeakMeterCore::kParamCount);
    for (int i = 0; i < CPeakMeterCore::kParamCount; ++i) {
      const CMeterParamRow& row = kMeterParams[i];
      auto* text = row.type == kParamTypeReal ? new CParamValueToText("%.0f", false, "{value}") : nullptr;
      result.GetVector()[i] = CParamInfo(row.type, row.name, row.unit, row.comment, text, 0, row.max, row.defaultValue);
    }
    return result;
  }();
  return infos;
}

CPeakMeter::CPeakMeter(const CPeakMeterConfig& config)
    : m_samples(static_cast<std::size_t>(std::max(config.channels, 1))),
      m_strides(m_samples.size()),
      m_processInfo(std::max(config.channels, 1), 0),
      m_core(config.channels, config.minLevel, config.maxLevel, config.peakMaxLevel),
      m_config(config),
      m_values(CPeakMeterCore::kOutputsPerChannel * m_core.GetChannelCount()) {
  // Takes the count the core settled on: a config with 0 channels becomes 1, and SetupOutputs
  // relies on that.
  m_config.channels = m_core.GetChannelCount();
  for (int i = 0; i < CPeakMeterCore::kParamCount; ++i) m_params[i] = kMeterParams[i].defaultValue;
  SetInputParamsInfos(ParamInfos());
  SetupOutputs();
}

CPeakMeter::CPeakMeter(const CPeakMeter& other)
    : IFilter(),
      CBaseCoreDSPFilter(other),
      m_samples(other.m_samples.size()),
      m_strides(other.m_strides.size()),
      m_processInfo(other.m_processInfo),
      m_core(other.m_core),
      m_config(other.m_config),
      m_values(other.m_values) {
  // m_samples and m_strides took only their sizes from the other meter, since PostProcess refills
  // them before it meters.
  std::copy(std::begin(other.m_params), std::end(other.m_params), m_params);
}

void CPeakMeter::SetupOutputs() {
  const int channels = m_config.channels;
  const CParamInfo templates[CPeakMeterCore::kOutputsPerChannel] = {
      LevelInfo(kPeakMeterOutputNames[0], m_config.minLevel, m_config.maxLevel),
      LevelInfo(kPeakMeterOutputNames[1], m_config.minLevel, m_config.maxLevel),
      LevelInfo(kPeakMeterOutputNames[2], m_config.minLevel, m_config.peakMaxLevel),
      CParamInfo(kParamTypeBoolean, kPeakMeterOutputNames[3], "", "", new CEnumToText("No Clip;Clip", 0), 0, 1, 0),
  };
  // The descriptions must go to the same side, editor or host, whose getter returns m_values.
  CParamInfos& infos = m_config.editorOnly ? mGUIOutputParamsInfos : mOutputParamsInfos;
  infos.SetSize(CPeakMeterCore::kOutputsPerChannel * channels);
  Core::CCharString name;
  for (int c = 0; c < channels; ++c) {
    for (int j = 0; j < CPeakMeterCore::kOutputsPerChannel; ++j) {
      // Outputs lie channel by channel: with four per channel, output j = 2 of channel c = 1 has
      // index 4·1 + 2 = 6. ComputeOutputParams stores by the same formula.
      CParamInfo& info = infos.GetVector()[CPeakMeterCore::kOutputsPerChannel * c + j];
      info = templates[j];
      ChannelDescriptionName(templates[j].GetName(), c, channels, name);
      info.SetName(name.GetText());
    }
  }
  for (int i = 0; i < m_values.GetCount(); ++i) m_values.Set(i, infos.Get(i).GetDefault());
}

IFilter* CPeakMeter::Clone() const {
  return new CPeakMeter(*this);
}

const IConstFilterProductInfo& CPeakMeter::GetProductInfo() const {
  static const CFilterProductInfo info("Corvane Audio", "Peak Meter", "1.0",
                                       "Copyright (c) Corvane Audio. All rights reserved.", "Peak Level Meter", 9, "");
  return info;
}

const IConstDoubleValues& CPeakMeter::GetOutputParamsValues() const {
  return m_config.editorOnly ? CBaseCoreDSPFilter::GetOutputParamsValues() : m_values;
}

const IConstDoubleValues& CPeakMeter::GetGUIOutputParamsValues() const {
  return m_config.editorOnly ? m_values : CBaseCoreDSPFilter::GetGUIOutputParamsValues();
}

void CPeakMeter::SetProperties(const IConstDoubleValues& values) {
  const int count = std::min(values.GetCount(), static_cast<int>(CPeakMeterCore::kParamCount));
  double next[CPeakMeterCore::kParamCount];
  // A list shorter than the parameter count leaves the rest at their last accepted values, so a
  // missing reset switch does not count as a change.
  for (int i = 0; i < CPeakMeterCore::kParamCount; ++i) next[i] = i < count ? values.Get(i) : m_params[i];
  // If the core refuses the sample rate, m_params keeps the last accepted set.
  if (m_core.SetParameters(next, mSampleRate)) std::copy(std::begin(next), std::end(next), m_params);
}

void CPeakMeter::PostProcess(const CProcessContext& context) {
  const int channels = GetChannelCount();
  if (!context.inputs || !context.outputs || context.inputs->GetCount() < channels) return;
  if (context.variations) ApplyProperties(context.variations->GetCurrentProperties());
  int count = context.samplesCount;
  // The block shrinks to the shortest stream: 512 samples over streams of 512 and 256 meter 256. A
  // stride of 0 rereads one sample, so such a stream sets no limit; a null one brings the count to
  // 0.
  for (int c = 0; c < channels; ++c) {
    const IAudioStream& stream = context.inputs->Get(c);
    m_samples[c] = stream.GetConstSamples();
    m_strides[c] = stream.GetStride();
    if (m_samples[c] == nullptr)
      count = 0;
    else if (m_strides[c] != 0)
      count = std::min(count, stream.GetSampleCount());
  }
  if (count > 0) m_core.Process(m_samples.data(), m_strides.data(), count);
  // Runs even when the count fell to 0, so a block without samples still moves the settings on.
  if (context.variations) ApplyProperties(context.variations->GetNextProperties());
}

void CPeakMeter::Meter(const float* const* samples, const int* strides, int count) {
  // One null channel skips the whole call, so the channels never drift apart in time.
  for (int c = 0; c < GetChannelCount(); ++c)
    if (samples[c] == nullptr) return;
  if (count > 0) m_core.Process(samples, strides, count);
}

void CPeakMeter::ComputeOutputParams() {
  double values[CPeakMeterCore::kOutputsPerChannel];
  for (int c = 0; c < GetChannelCount(); ++c) {
    m_core.ComputeChannelOutputs(c, values);
    for (int j = 0; j < CPeakMeterCore::kOutputsPerChannel; ++j)
      m_values.Set(CPeakMeterCore::kOutputsPerChannel * c + j, values[j]);
  }
}

}  // namespace Orvel::Audio::DSP::Filters

/*
 * Measures each input channel with its own FFT core and publishes the results as curves.
 * SetProperties turns the parameter values into core settings and sizes the curve tables, so it
 * has to succeed before the cores get a frame size. ProcessBlock then feeds samples,
 * ComputeOutputCurves lets the cores refresh their own tables and marks the channels with news,
 * and UpdateOutputCurves copies the marked channels into the published curves and raises their
 * dirty flags. All cores share one random frame phase drawn from m_random.
 */
#include "dsp/analysis/CSpectrumAnalyzer.h"
#include "datamodel/objects/ParamRounding.h"

#include "dsp/analysis/CSpectrumAnalyzerSettings.h"
#include "dsp/analysis/ChannelNames.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"
#include "dsp/properties/IFilterProperties.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Orvel::Audio::DSP::Filters {
namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;

using DataModel::Objects::kParamTypeInteger;
using DataModel::Objects::kParamTypeReal;

struct CAnalyzerParamRow {
  int type;
  const char* name;
  const char* unit;
  double min, max, defaultValue;
  const char* comment;
};

// Rows are indexed by EParam, so their order must follow the enum. The ranges repeat kAnalyzerMin
// and kAnalyzerMax in CSpectrumAnalyzerSettings.cpp, which do the actual clamping; change both
// together.
constexpr CAnalyzerParamRow kAnalyzerParams[CSpectrumAnalyzer::kParamCount] = {
    {kParamTypeInteger, "Precision", "", 1, 10, 7, "Precision of the audio to frequencies transform."},
    {kParamTypeReal, "Speed", "%", 0, 200, 100, ""},
    {kParamTypeReal, "Attack", "ms", 0, 5000, 0, ""},
    {kParamTypeReal, "Release", "ms", 0, 5000, 300, ""},
    {kParamTypeReal, "Peak Reset", "dB/s", 0, 60, 0, ""},
    {kParamTypeReal, "Abs Threshold", "dB", -120, 0, -120, ""},
    {kParamTypeReal, "Rel Threshold", "%", 0, 100, 0, ""},
};

// Spectra below the threshold are drawn this far down, out of every displayed range.
constexpr double kCoreFloor = -200;

// SplitMix64: the state advances by a fixed odd step, so it passes through all 2^64 values before
// repeating, and the result is a mixed copy of it. The caller's state is modified.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The counter separates seeds drawn within the same clock tick; relaxed order is enough because
// only the distinct counts matter. Setting the low bit keeps the result from being 0, which in the
// configuration means "take a fresh seed".
std::uint64_t FreshSeed() {
  static std::atomic<std::uint64_t> counter{0};
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t state = now ^ (counter.fetch_add(1, std::memory_order_relaxed) * 0xD1B54A32D192ED03ull);
  return SplitMix(state) | 1;
}

CParamInfo AxisInfo(const char* name, const char* unit, double min, double max, double defaultValue) {
  return CParamInfo(kParamTypeReal, name, unit, "", nullptr, min, max, defaultValue);
}

// Resizes only when the counts differ. With the tables sized beforehand by SetProperties, a copy
// on the audio thread leaves their size alone. An empty source passes on its range but no values.
void CopyTable(const CSpectrumAnalyzer::CCore::CCurve& from, CSpectrumAnalyzer::CCurveFunction& to) {
  const auto& source = from.GetTable();
  auto& table = to.GetTable();
  if (table.GetCount() != source.GetCount()) table.SetCount(source.GetCount());
  table.SetMin(source.GetMin());
  table.SetMax(source.GetMax());
  if (source.GetCount() > 0) table.SetValues(source.GetValues());
}

}  // namespace

const IConstParamInfos& CSpectrumAnalyzer::ParamInfos() {
  // Built on the first call and then shared; C++ makes the initialization of a function-local
  // static thread-safe.
  static const CBaseCoreDSPFilter::CParamInfos infos = [] {
    CBaseCoreDSPFilter::CParamInfos result(kParamCount);
    for (int i = 0; i < kParamCount; ++i) {
      const CAnalyzerParamRow& row = kAnalyzerParams[i];
      result.GetVector()[i] =
          CParamInfo(row.type, row.name, row.unit, row.comment, nullptr, row.min, row.max, row.defaultValue);
    }
    return result;
  }();
  return infos;
}

// A channel count below 1 becomes 1, both in the process info and in the stored configuration. The
// curve vectors must have their final size before SetupOutputs, which enters their elements in
// m_curves, and the seed must be set before DrawPhase.
CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzerConfig& config)
    : m_processInfo(std::max(config.channels, 1), 0), m_config(config) {
  m_config.channels = std::max(config.channels, 1);
  const auto channels = static_cast<std::size_t>(m_config.channels);
  m_cores.SetSize(m_config.channels);
  for (CCore& core : m_cores) core.SetKeepsMaximum(m_config.maximumCurves);
  m_instant.resize(channels);
  m_maximum.resize(channels);
  m_newCurves.Assign(m_config.channels, 0);
  for (int i = 0; i < kParamCount; ++i) m_params[i] = kAnalyzerParams[i].defaultValue;
  SetInputParamsInfos(ParamInfos());
  m_random = config.phaseSeed != 0 ? config.phaseSeed : FreshSeed();
  SetupOutputs();
  DrawPhase();
}

// m_curves is left out of the initializers because SetupOutputs fills it from this object's own
// m_instant and m_maximum. The random state is taken over and advanced once by DrawPhase, so the
// copy gets the next phase of the source's sequence while the source stays as it is.
CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzer& other)
    : IFilter(),
      CBaseCoreDSPFilter(other),
      m_processInfo(other.m_processInfo),
      m_cores(other.m_cores),
      m_dirty(other.m_dirty),
      m_instant(other.m_instant),
      m_maximum(other.m_maximum),
      m_newCurves(other.m_newCurves),
      m_config(other.m_config),
      m_random(other.m_random),
      m_phase(other.m_phase) {
  std::copy(std::begin(other.m_params), std::end(other.m_params), m_params);
  SetupOutputs();
  DrawPhase();
}

// Describes and registers two curves per channel, instant at 2c and maximum at 2c + 1. For the
// second of two channels these are index 2, "Instant Spectrum(2)", and index 3, "Max Spectrum(2)".
// The descriptions, curves and dirty flags must keep this common order, which UpdateOutputCurves
// relies on.
void CSpectrumAnalyzer::SetupOutputs() {
  const int channels = m_config.channels;
  const CParamInfo level = AxisInfo("Gain", "dB", m_config.minLevel, 0, m_config.minLevel);
  const CCurveInfo instant(
      kInstantSpectrumName, "",
      AxisInfo("Frequency", "Hz", m_config.minFrequency, m_config.maxFrequency, m_config.minFrequency), level);
  // Unlike the instant curve, the maximum curve has a fixed frequency axis that ignores the
  // configured range.
  const CCurveInfo maximum(kMaxSpectrumName, "", AxisInfo("Frequency", "Hz", 10, 22000, 10), level);

  mOutputCurvesInfos.SetSize(2 * channels);
  m_curves.SetCount(2 * channels);
  m_dirty.SetSize(2 * channels);
  Core::CCharString name;
  for (int c = 0; c < channels; ++c) {
    const CCurveInfo* sources[2] = {&instant, &maximum};
    for (int j = 0; j < 2; ++j) {
      CCurveInfo& info = mOutputCurvesInfos.GetVector()[2 * c + j];
      info = *sources[j];
      ChannelDescriptionName(sources[j]->GetName(), c, channels, name);
      info.SetName(name.GetText());
    }
    m_curves.Set(2 * c, m_instant[c]);
    m_curves.Set(2 * c + 1, m_maximum[c]);
  }
}

// Each call consumes one random number and gives every core the same phase. It also sets the
// cores' floor and shrink rule, so both constructors need it.
void CSpectrumAnalyzer::DrawPhase() {
  // 53 random bits give a uniform fraction in [0, 1).
  m_phase = static_cast<double>(SplitMix(m_random) >> 11) * 0x1.0p-53;
  for (CCore& core : m_cores) {
    core.SetAllowShrink(false);
    core.SetFloor(kCoreFloor);
    core.SetPhase(m_phase);
  }
}

IFilter* CSpectrumAnalyzer::Clone() const {
  return new CSpectrumAnalyzer(*this);
}

const IConstFilterProductInfo& CSpectrumAnalyzer::GetProductInfo() const {
  static const CFilterProductInfo info("Corvane Audio", "Spectrum Analyzer", "1.0",
                                       "Copyright (c) Corvane Audio. All rights reserved.", "Spectrum Analyzer", 9, "");
  return info;
}

int CSpectrumAnalyzer::GetTailLength() const {
  // SetProperties configures every core with the same size and times, so the first one answers for
  // all.
  return m_cores.GetCount() == 0 ? 0 : m_cores[0].GetTailLength();
}

void CSpectrumAnalyzer::SetProperties(const IConstDoubleValues& values) {
  const int count = std::min(values.GetCount(), static_cast<int>(kParamCount));
  double next[kParamCount];
  // A list shorter than kParamCount leaves the remaining parameters at their current values, which
  // start as the defaults; surplus values are ignored.
  for (int i = 0; i < kParamCount; ++i) next[i] = i < count ? values.Get(i) : m_params[i];
  CSpectrumAnalyzerSettings settings;
  // Without a usable sample rate nothing is taken over: m_params and the cores keep their previous
  // state.
  if (!settings.Compute(next, mSampleRate)) return;
  std::copy(std::begin(next), std::end(next), m_params);
  for (int c = 0; c < m_cores.GetCount(); ++c) {
    CCore& core = m_cores[c];
    core.Configure(settings.size, settings.frames, mSampleRate, settings.attackSamples, settings.releaseSamples,
                   CSpectrumAnalyzerSettings::kMaxFrequency);
    core.SetAbsoluteThreshold(settings.absoluteThreshold);
    core.SetRelativeThreshold(settings.relativeThreshold);
    core.SetMaximumFall(settings.maximumFall);
    // Sized here, so that publishing on the audio thread never has to grow them.
    const int points = core.GetInstantTable().GetTable().GetCount();
    for (CCurveFunction* function : {&m_instant[c], &m_maximum[c]}) {
      // With maximum curves switched off their tables stay empty, matching the skipped copy in
      // UpdateOutputCurves.
      if (function == &m_maximum[c] && !m_config.maximumCurves) continue;
      if (function->GetTable().GetCount() != points) function->GetTable().SetCount(points);
    }
  }
}

void CSpectrumAnalyzer::Restart() {
  for (CCore& core : m_cores) core.Restart();
}

void CSpectrumAnalyzer::Reset() {
  for (CCore& core : m_cores) core.Reset();
}

void CSpectrumAnalyzer::ProcessBlock(const IAudioStreams& inputs, IAudioStreams&, int samplesCount,
                                     const IConstFilterPropertiesVariations* variations) {
  const int channels = GetChannelCount();
  // The filter needs one stream per channel; a block with fewer is dropped before any core sees
  // part of it.
  if (inputs.GetCount() < channels) return;
  // The current properties apply to this block's samples; the next ones are set after the loop, so
  // they take effect from the following block.
  if (variations) ApplyProperties(variations->GetCurrentProperties());
  for (int c = 0; c < channels; ++c) {
    const IAudioStream& stream = inputs.Get(c);
    const float* samples = stream.GetConstSamples();
    const long stride = stream.GetStride();
    // A stride of 0 repeats one sample; otherwise never read past the stream.
    const int count = stride == 0 ? samplesCount : std::min(samplesCount, stream.GetSampleCount());
    // A stream without samples skips only its own channel.
    if (samples == nullptr) continue;
    m_cores[c].PushBlock(samples, stride, count);
  }
  if (variations) ApplyProperties(variations->GetNextProperties());
}

// A mark stays set until UpdateOutputCurves takes it, so several refreshes in between lead to a
// single copy of the latest tables.
void CSpectrumAnalyzer::ComputeOutputCurves() {
  for (int c = 0; c < m_cores.GetCount(); ++c)
    if (m_cores[c].UpdateTables()) m_newCurves[c] = 1;
}

void CSpectrumAnalyzer::UpdateOutputCurves() {
  for (int c = 0; c < GetChannelCount(); ++c) {
    // Channels without news keep their published tables and raise no dirty flag, which spares the
    // copy.
    if (!m_newCurves[c]) continue;
    m_newCurves[c] = 0;
    CopyTable(m_cores[c].GetInstantTable(), m_instant[c]);
    m_dirty.Get(2 * c).SetDirty();
    if (!m_config.maximumCurves) continue;
    CopyTable(m_cores[c].GetMaximumTable(), m_maximum[c]);
    m_dirty.Get(2 * c + 1).SetDirty();
  }
}

}  // namespace Orvel::Audio::DSP::Filters

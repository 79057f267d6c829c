/*
 * Drives a filter's life cycle through the hooks that derived filters override. Init prepares,
 * optionally applies defaults and resets; after that, blocks arrive through Process or
 * ProcessSilent. Both feed ProcessBlock and then PostProcess, and they share a running count of
 * silent samples, which decides when silent input needs no more computing.
 */
#include "dsp/filter/CBaseCoreDSPFilter.h"

#include <limits>

#include "dsp/filter/FilterChannels.h"
#include "dsp/info/IIOConfiguration.h"
#include "dsp/properties/CFilterProperties.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"
#include "dsp/streams/AudioStreamOps.h"
#include "dsp/streams/CEmptyStreams.h"

namespace Orvel::Audio::DSP {

namespace {
void AddSilentSamples(std::int64_t& count, int n) {
  // An addition that would overflow is dropped, so the count stays put instead of wrapping
  // negative and reopening the tail.
  if (n > 0 && count <= std::numeric_limits<std::int64_t>::max() - n) count += n;
}
}  // namespace

void CBaseCoreDSPFilter::Init(const CFilterConfig& config, double sampleRate) {
  mIOConfiguration = config.ioConfiguration;
  mSampleRate = sampleRate;
  Prepare(config, sampleRate);
  if (config.applyDefaults) {
    CFilterProperties defaults;
    defaults.FillFromDefaults(*this);
    ApplyProperties(defaults);
  }
  mSilentSamplesCount = 0;
  // Comes last so that history left by applying the defaults is cleared too.
  Reset();
}

const IIOConfiguration& CBaseCoreDSPFilter::GetIOConfiguration() const {
  const IProcessInfo& info = GetProcessInfo();
  const auto& configurations = info.GetIOConfigurations();
  // The index starts at -1, so the fallback also serves before Init.
  if (mIOConfiguration >= 0 && mIOConfiguration < configurations.GetCount()) {
    return configurations.Get(mIOConfiguration);
  }
  return info;
}

void CBaseCoreDSPFilter::ApplyProperties(const IConstFilterProperties& properties) {
  if (AnyDirty(properties, kParamsKind)) SetProperties(properties.GetParamsValues());
}

void CBaseCoreDSPFilter::Process(const CProcessContext& context) {
  mSilentSamplesCount = 0;
  if (context.inputs && context.outputs) {
    ProcessBlock(*context.inputs, *context.outputs, context.samplesCount, context.variations);
  } else if (context.variations) {
    // No streams, but the block's final properties still become the filter's.
    ApplyProperties(context.variations->GetNextProperties());
  }
  PostProcess(context);
}

bool CBaseCoreDSPFilter::ProcessSilent(const CProcessContext& context) {
  if (!context.outputs) return false;
  const int n = context.samplesCount;
  const int tail = GetTailLength();
  // Tests the count before this block: with a tail of 1000 and blocks of 512, counts 0 and 512 are
  // computed and 1024 is skipped. A negative tail never skips.
  if (tail >= 0 && mSilentSamplesCount >= tail && !NeedsProcessing()) {
    // The tail has passed: the output is silence. Properties still move to the block's end values.
    if (context.variations) ApplyProperties(context.variations->GetCurrentProperties());
    // Runs between the two property updates, so the hook sees the block's starting values.
    SkipSilentSamples(n);
    ClearAudioStreams(*context.outputs);
    AddSilentSamples(mSilentSamplesCount, n);
    if (context.variations) ApplyProperties(context.variations->GetNextProperties());
    return false;
  }
  AddSilentSamples(mSilentSamplesCount, n);
  int inputs = 0, outputs = 0;
  GetFilterChannelCounts(*this, inputs, outputs);
  CEmptyStreams silence(inputs, n);
  ProcessBlock(silence, *context.outputs, n, context.variations);
  CProcessContext silent = context;
  // Points at a local, valid only during the PostProcess call.
  silent.inputs = &silence;
  PostProcess(silent);
  return true;
}

void CBaseCoreDSPFilter::ComputeOutputs() {
  ComputeOutputParams();
  ComputeOutputCurves();
}

}  // namespace Orvel::Audio::DSP

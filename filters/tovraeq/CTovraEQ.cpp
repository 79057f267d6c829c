#include "filters/tovraeq/CTovraEQ.h"

#include <algorithm>

#include "dsp/properties/IConstFilterPropertiesVariations.h"
#include "dsp/properties/IFilterProperties.h"
#include "filters/tovraeq/TovraEQInfo.h"
#include "filters/tovraeq/TovraEQParamInfos.h"

namespace PluginsFilters {

using namespace Orvel::Audio::DSP;

namespace {

// Values beyond the given count keep `fallback`; the engine itself skips NaN and infinities.
void ReadParams(const IConstDoubleValues& values, const double* fallback, double* out) {
  const int count = std::min(values.GetCount(), static_cast<int>(kTovraEQParamCount));
  for (int i = 0; i < kTovraEQParamCount; ++i) out[i] = i < count ? values.Get(i) : fallback[i];
}

}  // namespace

CTovraEQ::CTovraEQ() {
  mInputParamsInfos.SetSize(kTovraEQParamCount);
  for (int i = 0; i < kTovraEQParamCount; ++i) SetupTovraEQParamInfo(i, mInputParamsInfos.GetVector()[i]);
}

IFilter* CTovraEQ::Clone() const { return new CTovraEQ(*this); }

const IConstFilterProductInfo& CTovraEQ::GetProductInfo() const { return TovraEQProductInfo(); }

const IProcessInfo& CTovraEQ::GetProcessInfo() const { return TovraEQProcessInfo(); }

void CTovraEQ::SetProperties(const IConstDoubleValues& values) {
  double params[kTovraEQParamCount];
  ReadParams(values, mEngine.GetParams(), params);
  mEngine.SetProperties(params);
}

void CTovraEQ::SkipSilentSamples(int count) { mEngine.FeedSilence(count); }

void CTovraEQ::Prepare(const CFilterConfig&, double sampleRate) {
  // The shared descriptions are built on first use; that must not be a silent block on the audio thread.
  TovraEQProductInfo();
  TovraEQProcessInfo();
  if (!mEngine.Prepare(sampleRate)) return;
  mLatency = mEngine.GetLatency();
  mTailLength = mEngine.GetKernelLength();
}

void CTovraEQ::Reset() { mEngine.Reset(); }

void CTovraEQ::ProcessBlock(const IAudioStreams& inputs, IAudioStreams& outputs, int samplesCount,
                            const IConstFilterPropertiesVariations* variations) {
  if (inputs.GetCount() < 1 || outputs.GetCount() < 1 || samplesCount <= 0) return;
  const IAudioStream& in = inputs.Get(0);
  IAudioStream& out = outputs.Get(0);
  // A host block longer than the streams it hands over is cut to what the streams hold.
  const int count = std::min({samplesCount, in.GetSampleCount(), out.GetSampleCount()});
  if (count <= 0) return;
  if (!variations) {
    mEngine.ProcessBlock(in.GetConstSamples(), in.GetStride(), out.GetSamples(), out.GetStride(), count);
    return;
  }
  double from[kTovraEQParamCount];
  double to[kTovraEQParamCount];
  ReadParams(variations->GetCurrentProperties().GetParamsValues(), mEngine.GetParams(), from);
  ReadParams(variations->GetNextProperties().GetParamsValues(), from, to);
  mEngine.ProcessBlock(in.GetConstSamples(), in.GetStride(), out.GetSamples(), out.GetStride(), count, from, to);
}

}  // namespace PluginsFilters

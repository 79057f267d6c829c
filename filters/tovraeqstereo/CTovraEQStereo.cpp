#include "filters/tovraeqstereo/CTovraEQStereo.h"

#include <algorithm>
#include <cstring>

#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/CProcessInfo.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"
#include "dsp/properties/IFilterProperties.h"
#include "filters/tovraeq/TovraEQValues.h"

namespace PluginsFilters {

using namespace Orvel::Audio::DSP;

namespace {

const CFilterProductInfo& StereoProductInfo() {
  static const CFilterProductInfo info("Corvane Audio", "Tovra EQ (Stereo)", "5.0",
                                       "Copyright (c) Corvane Audio. All rights reserved.", "", 9, "");
  return info;
}

const CProcessInfo& StereoProcessInfo() {
  static const CProcessInfo info(2, 2);
  return info;
}

// Values beyond the given count keep `fallback`, as the mono equalizer reads them.
void ReadParams(const IConstDoubleValues& values, const double* fallback, double* out) {
  const int count = std::min(values.GetCount(), static_cast<int>(kTovraEQParamCount));
  for (int i = 0; i < kTovraEQParamCount; ++i) out[i] = i < count ? values.Get(i) : fallback[i];
}

}  // namespace

IFilter* CTovraEQStereo::Clone() const { return new CTovraEQStereo(*this); }

const IConstFilterProductInfo& CTovraEQStereo::GetProductInfo() const { return StereoProductInfo(); }

const IProcessInfo& CTovraEQStereo::GetProcessInfo() const { return StereoProcessInfo(); }

void CTovraEQStereo::SetProperties(const IConstDoubleValues& values) {
  CTovraEQ::SetProperties(values);
  FollowFirst();
}

void CTovraEQStereo::SkipSilentSamples(int count) {
  CTovraEQ::SkipSilentSamples(count);
  mSecond.FeedSilence(count);
}

void CTovraEQStereo::Prepare(const CFilterConfig& config, double sampleRate) {
  // Built here so that no silent block on the audio thread is the first to ask.
  StereoProductInfo();
  StereoProcessInfo();
  CTovraEQ::Prepare(config, sampleRate);
  if (mSecond.Prepare(sampleRate)) FollowFirst();
}

void CTovraEQStereo::Reset() {
  CTovraEQ::Reset();
  mSecond.Reset();
}

void CTovraEQStereo::ProcessBlock(const IAudioStreams& inputs, IAudioStreams& outputs, int samplesCount,
                                  const IConstFilterPropertiesVariations* variations) {
  // The second channel's ramp is read before the first channel's block moves the shared parameters on.
  double from[kTovraEQParamCount];
  double to[kTovraEQParamCount];
  if (variations) {
    ReadParams(variations->GetCurrentProperties().GetParamsValues(), mSecond.GetParams(), from);
    ReadParams(variations->GetNextProperties().GetParamsValues(), from, to);
  }
  CTovraEQ::ProcessBlock(inputs, outputs, samplesCount, variations);
  if (inputs.GetCount() >= 2 && outputs.GetCount() >= 2 && samplesCount > 0) {
    const IAudioStream& in = inputs.Get(1);
    IAudioStream& out = outputs.Get(1);
    const int count = std::min({samplesCount, in.GetSampleCount(), out.GetSampleCount()});
    if (count > 0) {
      mSecond.ProcessBlock(in.GetConstSamples(), in.GetStride(), out.GetSamples(), out.GetStride(), count,
                           variations ? from : nullptr, variations ? to : nullptr);
    }
  }
  // Whatever the first channel skipped or took, the second ends the block on the same parameters.
  FollowFirst();
}

void CTovraEQStereo::FollowFirst() {
  const double* first = GetEngine().GetParams();
  if (std::memcmp(first, mSecond.GetParams(), sizeof(double) * kTovraEQParamCount) != 0) {
    mSecond.SetProperties(first);
  }
}

}  // namespace PluginsFilters

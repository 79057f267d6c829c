/*
 * Adapts CTovraEQ to two inputs and two outputs, replacing its product and process descriptions
 * and extending its handling of silence. Preparation and silent blocks still run through the base
 * class, with the stereo additions placed around those calls.
 */
#include "filters/tovraeqstereo/CTovraEQStereo.h"

#include "dsp/info/CProcessInfo.h"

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

}  // namespace

IFilter* CTovraEQStereo::Clone() const {
  return new CTovraEQStereo(*this);
}

const IConstFilterProductInfo& CTovraEQStereo::GetProductInfo() const {
  return StereoProductInfo();
}

const IProcessInfo& CTovraEQStereo::GetProcessInfo() const {
  return StereoProcessInfo();
}

void CTovraEQStereo::Prepare(const CFilterConfig& config, double sampleRate) {
  // Built here so that no silent block on the audio thread is the first to ask.
  StereoProductInfo();
  StereoProcessInfo();
  CTovraEQ::Prepare(config, sampleRate);
}

// The base class runs first with the same count, then history 1 is cleared as well. A count of
// zero or less leaves that history as it was.
void CTovraEQStereo::SkipSilentSamples(int count) {
  CTovraEQ::SkipSilentSamples(count);
  if (count >= 1) Engine().ClearHistory(1);
}

}  // namespace PluginsFilters

#include "filters/tovraeq/TovraEQValues.h"

#include "filters/tovraeq/TovraEQDecibels.h"

namespace PluginsFilters {

void ComputeTovraEQValues(const double* params, float* values) {
  // "Mix" scales the band dB values, not the broadband gain.
  const float mix = static_cast<float>(params[kTovraEQMix] * 0.01);
  values[kTovraEQGain] = TovraEQDecibelsToLinear(params[kTovraEQGain]);
  for (int b = kTovraEQFirstBand; b < kTovraEQFirstBand + 8; ++b)
    values[b] = TovraEQDecibelsToLinear(params[b] * static_cast<double>(mix));
  values[kTovraEQShape] = static_cast<float>(params[kTovraEQShape]);
  values[kTovraEQMode] = static_cast<float>(params[kTovraEQMode]);
  values[kTovraEQMix] = static_cast<float>(params[kTovraEQMix]);
  values[kTovraEQAnalysis] = static_cast<float>(params[kTovraEQAnalysis]);
}

}  // namespace PluginsFilters

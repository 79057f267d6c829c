/*
 * Supplies the parameter names and turns raw parameter values into the floats that the magnitude
 * computation reads. Gains leave here as linear factors, while the switches, "Mix" and "Analysis"
 * are only narrowed to float.
 */
#include "filters/tovraeq/TovraEQValues.h"

#include "filters/tovraeq/TovraEQDecibels.h"

namespace PluginsFilters {

const char* TovraEQParamName(int index) {
  static const char* const kNames[kTovraEQParamCount] = {"Gain",    "120 Hz", "330 Hz",  "640 Hz", "1.2 kHz",
                                                         "2.5 kHz", "5 kHz",  "10 kHz",  "16 kHz", "Shape",
                                                         "Mode",    "Mix",    "Analysis"};
  return index >= 0 && index < kTovraEQParamCount ? kNames[index] : nullptr;
}

void ComputeTovraEQValues(const double* params, float* values) {
  // "Mix" scales the band dB values, not the broadband gain.
  const float mix = static_cast<float>(params[kTovraEQMix] * 0.01);
  values[kTovraEQGain] = TovraEQDecibelsToLinear(params[kTovraEQGain]);
  // Scaling happens in dB, before the conversion: a band at 12 dB with "Mix" at 50 becomes 6 dB, a
  // factor of about 2. At "Mix" 0 every band lands on 0 dB, a factor of about 1.
  for (int b = kTovraEQFirstBand; b < kTovraEQFirstBand + 8; ++b)
    values[b] = TovraEQDecibelsToLinear(params[b] * static_cast<double>(mix));
  values[kTovraEQShape] = static_cast<float>(params[kTovraEQShape]);
  values[kTovraEQMode] = static_cast<float>(params[kTovraEQMode]);
  values[kTovraEQMix] = static_cast<float>(params[kTovraEQMix]);
  values[kTovraEQAnalysis] = static_cast<float>(params[kTovraEQAnalysis]);
}

}  // namespace PluginsFilters

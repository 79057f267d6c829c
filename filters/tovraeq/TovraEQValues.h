#pragma once
// Parameter order of the mono equalizer and the working values derived from the parameter values.

namespace PluginsFilters {

enum ETovraEQParam {
  kTovraEQGain = 0,
  kTovraEQFirstBand = 1,  // eight bands, 1 to 8
  kTovraEQShape = 9,
  kTovraEQMode = 10,
  kTovraEQMix = 11,
  kTovraEQAnalysis = 12,
  kTovraEQParamCount = 13
};

// The parameter's name as users and hosts see it ("Gain", "120 Hz", ..., "Analysis"); null out of range.
const char* TovraEQParamName(int index);

// Working values, 13 floats in parameter order: linear gain, eight linear band gains scaled by "Mix",
// then "Shape", "Mode", "Mix" and "Analysis" as given.
void ComputeTovraEQValues(const double* params, float* values);

}  // namespace PluginsFilters

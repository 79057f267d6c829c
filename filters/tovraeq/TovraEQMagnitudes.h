#pragma once
#include "filters/tovraeq/TovraEQLayout.h"

namespace PluginsFilters {

// Fills `binCount` magnitudes from working values 1 to 10 (band gains, "Shape", "Mode") by interpolating
// between the band bins: Normal in dB, Notch in amplitude; Sharp linearly in position, Smooth along a
// raised cosine that is flat at each band.
void ComputeTovraEQMagnitudes(const float* values, const int* bandBins, float* magnitudes, int binCount);

}  // namespace PluginsFilters

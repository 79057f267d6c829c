#pragma once
#include <vector>

#include "filters/tovraeq/TovraEQLayout.h"

namespace PluginsFilters {

// Where every frequency bin sits between the band bins. It depends on the layout only, so it is worked
// out once per sample rate and every kernel design just reads it.
class CTovraEQBinPositions {
 public:
  // Allocates; call outside the audio thread.
  void Prepare(const int* bandBins, int binCount);
  int GetBinCount() const { return static_cast<int>(mBand.size()); }

  // Band index j of the segment [bin_(j-1), bin_j] holding bin b, as the working value index of its left
  // band (1 to 7); 0 below the first band bin, 8 above the last.
  std::vector<int> mBand;
  std::vector<float> mSharp;   // linear position in the segment, 0 to 1
  std::vector<float> mSmooth;  // raised-cosine position, flat at both ends
};

// Fills the magnitudes from working values 1 to 10 (band gains, "Shape", "Mode"): Normal interpolates
// in dB, Notch in amplitude; Sharp uses the linear position, Smooth the raised cosine.
void ComputeTovraEQMagnitudes(const float* values, const CTovraEQBinPositions& positions, float* magnitudes);

}  // namespace PluginsFilters

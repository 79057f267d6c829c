// The spectrum multiply-add, compiled once per instruction set (DirectConvolution*.cpp). Unnamed
// namespace on purpose: each including file keeps its own copy built with its own target flags.
#pragma once

namespace Orvel::Audio::DSP::Algorithm {
namespace {

inline void MultiplyAddSpectra(int count, const float* __restrict xr, const float* __restrict xi,
                               const float* __restrict hr, const float* __restrict hi, float* __restrict accR,
                               float* __restrict accI) {
  for (int k = 0; k < count; ++k) {
    accR[k] += xr[k] * hr[k] - xi[k] * hi[k];
    accI[k] += xr[k] * hi[k] + xi[k] * hr[k];
  }
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm

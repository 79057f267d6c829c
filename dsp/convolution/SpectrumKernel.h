// The spectrum multiply-add, compiled once per instruction set (DirectConvolution*.cpp). Unnamed
// namespace on purpose: each including file keeps its own copy built with its own target flags.
#pragma once

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// One pair at a time over all bins: plain streams the compiler vectorises for any instruction set.
inline void SumSpectrumProducts(int count, int pairs, const float* const* x, const float* h, float* __restrict sumR,
                                float* __restrict sumI) {
  for (int k = 0; k < count; ++k) sumR[k] = sumI[k] = 0.0f;
  for (int p = 0; p < pairs; ++p) {
    const float* __restrict xr = x[p];
    const float* __restrict xi = x[p] + count;
    const float* __restrict hr = h + 2L * count * p;
    const float* __restrict hi = hr + count;
    for (int k = 0; k < count; ++k) {
      sumR[k] += xr[k] * hr[k] - xi[k] * hi[k];
      sumI[k] += xr[k] * hi[k] + xi[k] * hr[k];
    }
  }
  // Bin 0: DC and Nyquist, two real products.
  float dc = 0.0f, nyquist = 0.0f;
  for (int p = 0; p < pairs; ++p) {
    dc += x[p][0] * h[2L * count * p];
    nyquist += x[p][count] * h[2L * count * p + count];
  }
  sumR[0] = dc;
  sumI[0] = nyquist;
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm

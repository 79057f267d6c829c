#include "dsp/convolution/DirectConvolution.h"

#include "dsp/convolution/SpectrumKernel.h"

namespace Orvel::Audio::DSP::Algorithm {

void ConvolveDirectPortable(const float* x, const float* h, int L, float* y, int count) {
  // Sixteen outputs at a time: each tap is broadcast over a contiguous run of inputs, which the compiler
  // turns into vector code without reordering any output's sum.
  constexpr int kBlock = 16;
  int r = 0;
  for (; r + kBlock <= count; r += kBlock) {
    float acc[kBlock] = {};
    for (int j = 0; j < L; ++j) {
      const float tap = h[j];
      const float* in = x + r + L - 1 - j;
      for (int q = 0; q < kBlock; ++q) acc[q] += tap * in[q];
    }
    for (int q = 0; q < kBlock; ++q) y[r + q] = acc[q];
  }
  for (; r < count; ++r) {
    float acc = 0.0f;
    const float* in = x + r + L - 1;
    for (int j = 0; j < L; ++j) acc += h[j] * in[-j];
    y[r] = acc;
  }
}

void SumSpectrumProductsPortable(int count, int pairs, const float* const* x, const float* h, float* sumR,
                                 float* sumI) {
  SumSpectrumProducts(count, pairs, x, h, sumR, sumI);
}

}  // namespace Orvel::Audio::DSP::Algorithm

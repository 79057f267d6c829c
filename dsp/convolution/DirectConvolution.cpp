#include "dsp/convolution/DirectConvolution.h"

#include "dsp/convolution/SpectrumKernel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvel::Audio::DSP::Algorithm {

#if defined(__SSE2__)
namespace {

// W vectors of four outputs: each tap broadcast meets W contiguous input vectors, every output summing its
// taps in order, multiply then add, as the scalar loop below does (same bits). Left to itself the compiler
// vectorises the loop over taps instead, with shuffles and spills, several times slower.
template <int W>
inline void Broadcast(const float* x, const float* h, int L, float* y) {
  __m128 acc[W];
  for (int w = 0; w < W; ++w) acc[w] = _mm_setzero_ps();
  const float* in = x + L - 1;
  for (int j = 0; j < L; ++j, --in) {
    const __m128 tap = _mm_set1_ps(h[j]);
    for (int w = 0; w < W; ++w) acc[w] = _mm_add_ps(acc[w], _mm_mul_ps(tap, _mm_loadu_ps(in + 4 * w)));
  }
  for (int w = 0; w < W; ++w) _mm_storeu_ps(y + 4 * w, acc[w]);
}

}  // namespace
#endif

void ConvolveDirectPortable(const float* x, const float* h, int L, float* y, int count) {
  int r = 0;
#if defined(__SSE2__)
  for (; r + 32 <= count; r += 32) Broadcast<8>(x + r, h, L, y + r);
  for (; r + 16 <= count; r += 16) Broadcast<4>(x + r, h, L, y + r);
  for (; r + 4 <= count; r += 4) Broadcast<1>(x + r, h, L, y + r);
#endif
  // Sixteen outputs at a time: each tap is broadcast over a contiguous run of inputs.
  constexpr int kBlock = 16;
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

// Convolution kernels built once per instruction set; dsp/simd/SimdKernels.h picks the set to run.
//
// Direct convolution, one contract for every kernel:
//   y[r] = sum_{j < L} h[j] * x[r + L - 1 - j]   for r < count,
// where x holds count + L - 1 input samples, oldest first. The kernels differ only in rounding:
// - portable: any L >= 1; plain C++ the compiler vectorises for the baseline instruction set.
// - AVX2/FMA: L a multiple of 16 (every partitioned head and every equalizer kernel from 16 taps up);
//   other lengths fall back to the portable kernel.
//
// Spectrum multiply-add over split complex arrays, for the partitioned convolution:
//   accR[k] += xr[k] * hr[k] - xi[k] * hi[k],  accI[k] += xr[k] * hi[k] + xi[k] * hr[k]   for k < count.
#pragma once

namespace Orvel::Audio::DSP::Algorithm {

using DirectConvolveFn = void (*)(const float* x, const float* h, int L, float* y, int count);
using SpectrumMultiplyAddFn = void (*)(int count, const float* xr, const float* xi, const float* hr, const float* hi,
                                       float* accR, float* accI);

void ConvolveDirectPortable(const float* x, const float* h, int L, float* y, int count);
void MultiplyAddSpectraPortable(int count, const float* xr, const float* xi, const float* hr, const float* hi,
                                float* accR, float* accI);

#if defined(__x86_64__) || defined(__i386__)
// Reached only through the kernel table, after the processor was found to run AVX2 and FMA.
void ConvolveDirectAVX2(const float* x, const float* h, int L, float* y, int count);
void MultiplyAddSpectraAVX2(int count, const float* xr, const float* xi, const float* hr, const float* hi, float* accR,
                            float* accI);
#endif

}  // namespace Orvel::Audio::DSP::Algorithm

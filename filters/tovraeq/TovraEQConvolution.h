#pragma once
// Direct FIR convolution kernels of the equalizer, all with one contract:
//   y[r] = sum_{j < L} h[j] * x[r + L - 1 - j]   for r < count,
// where x holds count + L - 1 input samples, oldest first. They differ only in rounding.

namespace PluginsFilters {

using TovraEQConvolveFn = void (*)(const float* x, const float* h, int L, float* y, int count);

// Plain C++; the compiler may vectorise it for the baseline instruction set.
void TovraEQConvolvePortable(const float* x, const float* h, int L, float* y, int count);

// AVX2/FMA kernel, or null when this build has none or the CPU lacks AVX2 or FMA.
TovraEQConvolveFn TovraEQConvolveAVX2();

// The fastest kernel this CPU runs; chosen once.
TovraEQConvolveFn TovraEQBestConvolution();

}  // namespace PluginsFilters

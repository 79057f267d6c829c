// Transform kernels compiled for one instruction set (flags set in dsp/CMakeLists.txt).
#include "dsp/fft/RealFFTKernel.h"
#include "dsp/fft/RealFFTKernels.h"

#if defined(__SSE2__)
#include "dsp/fft/RealFFT128SSE2.h"
#include "dsp/fft/RealFFT256SSE2.h"
#endif

namespace Orvel::Audio::DSP::Algorithm::FFTKernels {
namespace {

#if defined(__SSE2__)
// Lengths 128 and 256 (the convolution's sub-blocks of 64 and 128) take the written-out passes: the same bits, with
// constant offsets rather than through the general loops.
void ForwardSplitFloat(int n, const float* a, float* re, float* im, float* w) {
  if (n == 128)
    Forward128SSE2(a, re, im, w);
  else if (n == 256)
    Forward256SSE2(a, re, im, w);
  else
    ForwardSplitTransform<float>(n, a, re, im, w);
}

void InverseSplitFloat(int n, const float* re, const float* im, float* out, int from, float* w) {
  if (n == 128 && from == 64)
    InverseUpper128SSE2(re, im, out, w);
  else if (n == 256 && from == 128)
    InverseUpper256SSE2(re, im, out, w);
  else
    InverseSplitTransform<float>(n, re, im, out, from, w);
}
#else
constexpr auto ForwardSplitFloat = &ForwardSplitTransform<float>;
constexpr auto InverseSplitFloat = &InverseSplitTransform<float>;
#endif

}  // namespace

const CKernelSet kGeneric = {
    "generic",
    &ForwardTransform<double>,
    &InverseTransform<double>,
    &ForwardTransform<float>,
    &InverseTransform<float>,
    &ForwardSplitFloat,
    &ForwardSplitTransform<double>,
    &InverseSplitFloat,
    &ForwardSplitWindowedTransform,
    &ForwardSplitWindowedInScratch,
};

}  // namespace Orvel::Audio::DSP::Algorithm::FFTKernels

// The kernel set of the vector instruction sets, built by RealFFTKernelAVX2.cpp with its own flags (unnamed
// namespace: one copy per including file).
#pragma once

#include "dsp/fft/RealFFT128Kernel.h"
#include "dsp/fft/RealFFTKernel.h"
#include "dsp/fft/RealFFTKernels.h"

namespace Orvel::Audio::DSP::Algorithm::FFTKernels {
namespace {

// Length 128 (the convolution's sub-blocks of 64) runs the register-held transform, in every layout alike.
void ForwardFloat(int n, float* a, const int* ip, float* w) {
  if (n != 128) {
    ForwardTransform<float>(n, a, ip, w);
    return;
  }
  alignas(32) float re[64];
  alignas(32) float im[64];
  Forward128(a, re, im);
  for (int k = 0; k < 64; ++k) {
    a[2 * k] = re[k];
    a[2 * k + 1] = im[k];
  }
}

void InverseFloat(int n, float* a, const int* ip, float* w) {
  if (n != 128) {
    InverseTransform<float>(n, a, ip, w);
    return;
  }
  alignas(32) float re[64];
  alignas(32) float im[64];
  for (int k = 0; k < 64; ++k) {
    re[k] = a[2 * k];
    im[k] = a[2 * k + 1];
  }
  Inverse128(re, im, a, 0);
}

void ForwardSplitFloat(int n, const float* a, float* re, float* im, float* w) {
  if (n == 128)
    Forward128(a, re, im);
  else
    ForwardSplitTransform<float>(n, a, re, im, w);
}

void InverseSplitFloat(int n, const float* re, const float* im, float* out, int from, float* w) {
  if (n == 128)
    Inverse128(re, im, out, from);
  else
    InverseSplitTransform<float>(n, re, im, out, from, w);
}

// Only addresses and a name: a constant, so nothing built with these flags runs before the processor was checked.
constexpr CKernelSet VectorKernelSet(const char* name) {
  return {
      name,
      &ForwardTransform<double>,
      &InverseTransform<double>,
      &ForwardFloat,
      &InverseFloat,
      &ForwardSplitFloat,
      &ForwardSplitTransform<double>,
      &InverseSplitFloat,
      &ForwardSplitWindowedTransform,
      &ForwardSplitWindowedInScratch,
  };
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm::FFTKernels

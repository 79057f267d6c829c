// The transform kernels built for each instruction set; RealFFT runs the one the kernel table picks
// (dsp/simd/SimdKernels.h). The work array w holds the tables and the transform's scratch.
#pragma once

namespace Orvel::Audio::DSP::Algorithm::FFTKernels {

struct CKernelSet {
  const char* name;
  void (*forwardDouble)(int n, double* a, const int* ip, double* w);
  void (*inverseDouble)(int n, double* a, const int* ip, double* w);
  void (*forwardFloat)(int n, float* a, const int* ip, float* w);
  void (*inverseFloat)(int n, float* a, const int* ip, float* w);
  void (*forwardSplitFloat)(int n, const float* a, float* re, float* im, float* w);
  void (*forwardSplitDouble)(int n, const double* a, double* re, double* im, double* w);
  // From the split half spectrum (RealFFTSplit's layout) writes samples [from, n) only (from even,
  // 0 <= from < n) to out[0, n - from).
  void (*inverseSplitFloat)(int n, const float* re, const float* im, float* out, int from, float* w);
  void (*forwardSplitWindowedDouble)(int n, const float* samples, const double* window, double* re, double* im,
                                     double* w);
  // The same over the tables of a work array and a scratch of four scratch strides kept apart, the half spectrum left
  // in the scratch: returns re, im one scratch stride further on.
  const double* (*forwardSplitWindowedInScratchDouble)(int n, const float* samples, const double* window,
                                                       const double* tables, double* scratch);
};

extern const CKernelSet kGeneric;
#if defined(__x86_64__)
extern const CKernelSet kAVX2;
#endif

}  // namespace Orvel::Audio::DSP::Algorithm::FFTKernels

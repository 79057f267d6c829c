// The transform kernels built for each instruction set; RealFFT.cpp picks one at run time.
#pragma once

namespace Orvel::Audio::DSP::Algorithm::FFTKernels {

struct CKernelSet {
  const char* name;
  void (*forwardDouble)(int n, double* a, const int* ip, const double* w);
  void (*inverseDouble)(int n, double* a, const int* ip, const double* w);
  void (*forwardFloat)(int n, float* a, const int* ip, const float* w);
  void (*inverseFloat)(int n, float* a, const int* ip, const float* w);
};

// The kernel sets this processor can run, best first; null past the end. Lets tests cover each one.
const CKernelSet* SupportedKernels(int index);

extern const CKernelSet kGeneric;
#if defined(__x86_64__)
extern const CKernelSet kAVX2;
extern const CKernelSet kAVX512;
#endif

}  // namespace Orvel::Audio::DSP::Algorithm::FFTKernels

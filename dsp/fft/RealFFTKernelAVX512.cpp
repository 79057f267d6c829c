// Transform kernels compiled for one instruction set (flags set in dsp/CMakeLists.txt).
#if defined(__x86_64__)
#include "dsp/fft/RealFFTVectorKernelSet.h"

namespace Orvel::Audio::DSP::Algorithm::FFTKernels {

constinit const CKernelSet kAVX512 = VectorKernelSet("avx512");

}  // namespace Orvel::Audio::DSP::Algorithm::FFTKernels
#endif

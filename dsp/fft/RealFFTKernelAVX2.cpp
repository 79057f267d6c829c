// Transform kernels compiled for one instruction set (flags set in dsp/CMakeLists.txt).
#if defined(__x86_64__)
#include "dsp/fft/RealFFTKernel.h"
#include "dsp/fft/RealFFTKernels.h"

namespace Orvel::Audio::DSP::Algorithm::FFTKernels {

const CKernelSet kAVX2 = {
    "avx2",
    &ForwardTransform<double>,
    &InverseTransform<double>,
    &ForwardTransform<float>,
    &InverseTransform<float>,
    &ForwardSplitTransform<float>,
    &ForwardSplitTransform<double>,
    &InverseSplitTransform<float>,
};

}  // namespace Orvel::Audio::DSP::Algorithm::FFTKernels
#endif

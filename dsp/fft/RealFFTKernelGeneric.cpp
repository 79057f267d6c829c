// Transform kernels compiled for one instruction set (flags set in dsp/CMakeLists.txt).
#include "dsp/fft/RealFFTKernel.h"
#include "dsp/fft/RealFFTKernels.h"

namespace Orvel::Audio::DSP::Algorithm::FFTKernels {

const CKernelSet kGeneric = {
    "generic",
    &ForwardTransform<double>,
    &InverseTransform<double>,
    &ForwardTransform<float>,
    &InverseTransform<float>,
    &ForwardSplitTransform<float>,
    &ForwardSplitTransform<double>,
    &InverseSplitTransform<float>,
    &ForwardSplitWindowedTransform,
};

}  // namespace Orvel::Audio::DSP::Algorithm::FFTKernels

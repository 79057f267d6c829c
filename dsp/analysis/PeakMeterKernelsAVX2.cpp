// The meter kernel eight floats wide, built with -mavx2 and no FMA, with contraction off (see dsp/CMakeLists.txt).
#if defined(__x86_64__)
#include "dsp/analysis/PeakMeterKernel.h"

namespace Orvel::Audio::DSP::Algorithm {

void MeterChannelAVX2(const CMeterSettings& settings, const float* x, long stride, int count, CMeterChannel& channel) {
  MeterBlock(settings, x, stride, count, channel);
}

}  // namespace Orvel::Audio::DSP::Algorithm
#endif

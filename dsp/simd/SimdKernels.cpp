#include "dsp/simd/SimdKernels.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// Without multiply-adds, three real products per complex one pay.
#if defined(__SSE2__)
constexpr SpectrumProductsFn kGenericProducts3 = &SumSpectrumProducts3Portable;
constexpr SpectrumRingProductsFn kGenericRingProducts3 = &SumSpectrumRingProducts3Portable;
#else
constexpr SpectrumProductsFn kGenericProducts3 = nullptr;
constexpr SpectrumRingProductsFn kGenericRingProducts3 = nullptr;
#endif

const CSimdKernels kGenericSet = {"generic",
                                  &FFTKernels::kGeneric,
                                  &ConvolveDirectPortable,
                                  nullptr,
                                  &SumSpectrumProductsPortable,
                                  nullptr,
                                  nullptr,
                                  &SpectrumCurvesPortable,
                                  &SmoothSpectrumPortable,
                                  &MeterChannelPortable,
                                  kGenericProducts3,
                                  kGenericRingProducts3};
#if defined(__x86_64__)
const CSimdKernels kAVX2Set = {"avx2",
                               &FFTKernels::kAVX2,
                               &ConvolveDirectAVX2,
                               &ConvolveAddScaleAVX2,
                               &SumSpectrumProductsAVX2,
                               &TailInverse128AVX2,
                               &TailInverse128PairAVX2,
                               &SpectrumCurvesAVX2,
                               &SmoothSpectrumAVX2,
                               &MeterChannelAVX2};
// 512-bit vectors pay in the analyzer's per-bin work only (1.5 to 1.7x the AVX2 kernels with the data in cache);
// the transforms and the convolution ran 0.86 to 1.18x AVX2, within the clock cost of 512-bit work, so the
// AVX2 ones serve there.
const CSimdKernels kAVX512Set = {"avx512",
                                 &FFTKernels::kAVX2,
                                 &ConvolveDirectAVX2,
                                 &ConvolveAddScaleAVX2,
                                 &SumSpectrumProductsAVX2,
                                 &TailInverse128AVX2,
                                 &TailInverse128PairAVX2,
                                 &SpectrumCurvesAVX512,
                                 &SmoothSpectrumAVX512,
                                 &MeterChannelAVX2};
#elif defined(__i386__)
// 32-bit builds have vector transforms only in the generic set.
const CSimdKernels kAVX2Set = {"avx2",
                               &FFTKernels::kGeneric,
                               &ConvolveDirectAVX2,
                               nullptr,
                               &SumSpectrumProductsAVX2,
                               nullptr,
                               nullptr,
                               &SpectrumCurvesPortable,
                               &SmoothSpectrumPortable,
                               &MeterChannelPortable};
#endif

// The set a name asks for: 0 generic (on x86 the SSE2 baseline), 1 AVX2, 2 AVX-512; -1 for no or an unknown name.
int RequestedSimdRank(const char* request) {
  if (request == nullptr) return -1;
  const std::string_view name(request);
  if (name == "generic" || name == "sse2") return 0;
  if (name == "avx2") return 1;
  if (name == "avx512") return 2;
  return -1;
}

struct CSupported {
  const CSimdKernels* sets[3] = {};
  int count = 0;

  explicit CSupported(const char* request) {
    sets[count++] = &kGenericSet;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (avx2) sets[count++] = &kAVX2Set;
#endif
#if defined(__x86_64__)
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl"))
      sets[count++] = &kAVX512Set;
#endif
    // A named set caps the choice, as if the processor had nothing wider; it never adds what it lacks.
    const int rank = RequestedSimdRank(request);
    if (rank >= 0) count = std::min(count, rank + 1);
  }
};

const CSupported& Supported() {
  // Read once, here, before any kernel runs: the audio thread never looks at the environment.
  static const CSupported supported(std::getenv("ORVEL_SIMD"));
  return supported;
}

}  // namespace

const CSimdKernels* SupportedSimdKernels(int index) {
  const CSupported& s = Supported();
  return index >= 0 && index < s.count ? s.sets[index] : nullptr;
}

const CSimdKernels& ChooseSimdKernels(const char* request) {
  const CSupported chosen(request);
  return *chosen.sets[chosen.count - 1];
}

const CSimdKernels& BestSimdKernels() {
  static const CSimdKernels& best = *Supported().sets[Supported().count - 1];
  return best;
}

}  // namespace Orvel::Audio::DSP::Algorithm

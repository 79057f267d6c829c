// The one table of instruction-set kernels: every vectorised routine of the DSP library (real FFT, direct
// convolution, spectrum multiply-add, the analyzer's per-bin work, the meter's followers) is picked from here, after a
// single query of the processor.
#pragma once

#include "dsp/analysis/AnalyzerLevels.h"
#include "dsp/analysis/PeakMeterKernels.h"
#include "dsp/convolution/DirectConvolution.h"
#include "dsp/fft/RealFFTKernels.h"

namespace Orvel::Audio::DSP::Algorithm {

struct CSimdKernels {
  const char* name;
  const FFTKernels::CKernelSet* fft;
  DirectConvolveFn convolve;
  ConvolveAddScaleFn convolveAddScale;  // null: convolve, then a separate pass
  SpectrumProductsFn spectrumProducts;
  TailInverse128Fn tailInverse128;          // null: spectrumProducts, then the fft set's inverse
  TailInverse128PairFn tailInverse128Pair;  // null: tailInverse128 per channel
  SpectrumCurvesFn spectrumCurves;
  SmoothSpectrumFn smoothSpectrum;
  MeterChannelFn meterChannel;
  // Non-null: the convolution keeps its spectra in three parts and sums them with this (DirectConvolution.h).
  SpectrumProductsFn spectrumProducts3 = nullptr;
  // Non-null: the same sums with the frames found in their ring rather than a table of them.
  SpectrumRingProductsFn spectrumRingProducts3 = nullptr;
};

// The kernel sets this processor runs, generic first and best last; null past the end. Lets tests and
// benchmarks cover each one.
const CSimdKernels* SupportedSimdKernels(int index);

// The last supported set: what the library runs. The environment variable ORVEL_SIMD ("avx512", "avx2", "sse2"
// or "generic"), read once at the processor query, caps it, so one machine can measure the narrower sets.
const CSimdKernels& BestSimdKernels();

// The set a value of ORVEL_SIMD would choose on this processor (null or unknown: the widest it runs).
const CSimdKernels& ChooseSimdKernels(const char* request);

}  // namespace Orvel::Audio::DSP::Algorithm

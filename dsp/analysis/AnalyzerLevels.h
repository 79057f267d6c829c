// The analyzer's per-bin work, several bins at a time: spectrum smoothing and the levels of the
// curves. The levels come from a logarithm of the float powers the analyzer stores, within 2e-7 dB of
// 10·log10 and several times cheaper than the library's. The functions run the kernel table's set
// (dsp/simd/SimdKernels.h); each set gives the same bits.
#pragma once

namespace Orvel::Audio::DSP::Algorithm {

// levels[i] = 10·log10(spectrum[i]) when spectrum[i] >= threshold, else floor. Zero and subnormal powers
// always read the floor (the analyzer stores neither below its threshold). With them, unless maximum is null,
// maximum[i] = max(maximum[i] − fall, levels[i]): a held maximum that falls by `fall` and rises with the levels
// (in the same pass where the registers hold both).
void SpectrumCurves(const float* spectrum, int count, double threshold, double floor, double fall, double* levels,
                    double* maximum);

// Bins from .. to−1 of a transformed frame (split real FFT layout: bin m at re[m], im[m]) into the smoothed
// power spectrum: the power single(re² + im²)·scale, approached with the release coefficient when falling
// and the attack coefficient when rising; zero and subnormal results read 0.
void SmoothSpectrum(float* spectrum, const double* re, const double* im, int from, int to, double scale, float release,
                    float attack);

// A null maximum leaves out the falling maximum.
using SpectrumCurvesFn = void (*)(const float* spectrum, int count, double threshold, double floor, double fall,
                                  double* levels, double* maximum);
using SmoothSpectrumFn = void (*)(float* spectrum, const double* re, const double* im, int from, int to, double scale,
                                  float release, float attack);

void SpectrumCurvesPortable(const float* spectrum, int count, double threshold, double floor, double fall,
                            double* levels, double* maximum);
void SmoothSpectrumPortable(float* spectrum, const double* re, const double* im, int from, int to, double scale,
                            float release, float attack);

#if defined(__x86_64__)
// Reached only through the kernel table, after the processor was found to run AVX2.
void SpectrumCurvesAVX2(const float* spectrum, int count, double threshold, double floor, double fall, double* levels,
                        double* maximum);
void SmoothSpectrumAVX2(float* spectrum, const double* re, const double* im, int from, int to, double scale,
                        float release, float attack);
// Reached only through the kernel table, after the processor was found to run AVX-512 (F, DQ, VL).
void SpectrumCurvesAVX512(const float* spectrum, int count, double threshold, double floor, double fall, double* levels,
                          double* maximum);
void SmoothSpectrumAVX512(float* spectrum, const double* re, const double* im, int from, int to, double scale,
                          float release, float attack);
#endif

// The largest of count powers, at least 0.
float LargestPower(const float* spectrum, int count);

}  // namespace Orvel::Audio::DSP::Algorithm

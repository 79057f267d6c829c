// Power spectrum updates and level curves, several bins at a time. The library logarithm costs more than the rest
// of the analysis together; this one works on the float powers the analyzer stores and agrees with
// 10·log10 to about 1e-12 dB.
#pragma once

namespace Orvel::Audio::DSP::Algorithm {

// levels[i] = 10·log10(spectrum[i]) when spectrum[i] >= threshold, else floor. Zero and subnormal powers
// always read the floor (the analyzer stores neither below its threshold).
void SpectrumLevels(const float* spectrum, int count, double threshold, double floor, double* levels);

// Bins from .. to−1 of a transformed frame (packed real FFT layout: bin m at packed[2m], packed[2m + 1])
// into the smoothed power spectrum: the power single(re² + im²)·scale, approached with the release
// coefficient when falling and the attack coefficient when rising; zero and subnormal results read 0.
void SmoothSpectrum(float* spectrum, const double* packed, int from, int to, double scale, float release, float attack);

// frame[j] = samples[j·stride]·window[j] for j < count, in double.
void WindowSamples(const float* samples, long stride, const double* window, int count, double* frame);

// The largest of count powers, at least 0.
float LargestPower(const float* spectrum, int count);

// maximum[i] = max(maximum[i] − fall, levels[i]): a held maximum that falls by `fall` and rises with the levels.
void FallingMaximum(double* maximum, const double* levels, int count, double fall);

}  // namespace Orvel::Audio::DSP::Algorithm

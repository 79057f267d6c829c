// The spectrum analyzer's seven parameter values turned into the settings of its per-channel cores.
#pragma once

namespace Orvel::Audio::DSP::Filters {

struct CSpectrumAnalyzerSettings {
  enum EParam { kPrecision, kSpeed, kAttack, kRelease, kPeakReset, kAbsThreshold, kRelThreshold, kParamCount };

  // The cores' highest analysed frequency, whatever the displayed range.
  static constexpr double kMaxFrequency = 22000.0;

  int size = 0;    // samples per frame and FFT length
  int frames = 1;  // overlapping frames per size
  double attackSamples = 0;
  double releaseSamples = 0;
  double absoluteThreshold = 0;  // linear power
  double relativeThreshold = 0;  // fraction
  double maximumFall = 0;        // dB per sample

  // Frame length for a precision (1..10) at a sample rate: 2048 at 44.1/48 kHz and precision 7, scaled
  // with the rate and doubled per precision step, rounded to a power of two (ties down), never below 2.
  static int AnalysisSize(double precision, double sampleRate);

  // Fills the settings; false (and nothing changed) while the sample rate is not finite and positive.
  // Values outside the parameter ranges are clamped.
  bool Compute(const double* values, double sampleRate);
};

}  // namespace Orvel::Audio::DSP::Filters

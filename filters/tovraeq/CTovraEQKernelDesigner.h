#pragma once
#include <vector>

#include "dsp/fft/TFFT.h"

namespace PluginsFilters {

// Turns n magnitudes into a linear-phase kernel of L = 2n taps by frequency sampling: every bin gets the
// phase of a delay of (L - 1) / 2 samples, an inverse real transform gives the taps, and a periodic Hann
// window (scaled by 2 / L, which also undoes the transform's n-fold gain) trims them.
class CTovraEQKernelDesigner {
 public:
  // Builds the phase tables and the window for a kernel length (a power of two, at least 2). Allocates;
  // call outside the audio thread. A length of 0 leaves the designer empty.
  void Prepare(int kernelLength);
  int GetKernelLength() const { return mLength; }

  // The phased spectrum of L/2 magnitudes in the transform's packed layout (L doubles).
  void FillSpectrum(const float* magnitudes, double* spectrum) const;
  // kernel[i] = window[i] * taps[i], for the L taps of the unscaled inverse transform.
  void ApplyWindow(const double* taps, float* kernel) const;
  // The whole design into L taps. Allocates nothing.
  void Design(const float* magnitudes, float* kernel);

  const float* GetWindow() const { return mTables ? mTables->window.data() : nullptr; }

  // The phase tables and the window of one length, made once per process and read by every designer of it.
  struct CTables {
    std::vector<float> cos;
    std::vector<float> sin;
    std::vector<float> window;
  };
  static const CTables& SharedTables(int kernelLength);

 private:
  void PrepareTransform();
  void InverseTransform(double* spectrum);

  int mLength = 0;
  int mMask = 0;  // 2L - 1: the phase tables cover one full turn in 2L steps
  const CTables* mTables = nullptr;
  std::vector<double> mWork;
  Orvel::Audio::DSP::Algorithm::TFFT<double> mFFT;
};

}  // namespace PluginsFilters

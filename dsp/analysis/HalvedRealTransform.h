// The real transform of long frames from two transforms of half the length (the even and the odd samples) and one
// radix-2 step, halving again until the transforms are short. Same split layout and scale as RealFFTSplit, to
// rounding. The analyzer no longer takes it: the direct transform has become faster at every length.
#pragma once

#include "dsp/fft/TFFT.h"

#include <vector>

namespace Orvel::Audio::DSP::Algorithm {

class CHalvedRealTransform {
 public:
  // Halving goes on while the halves are at least this long.
  static constexpr int kFromLength = 4096;

  // Sizes the tables and buffers for length n, a power of two of at least 4 (halved once at least). Allocates.
  void SetLength(int n);
  int GetLength() const { return m_levels.empty() ? 0 : m_levels[0].length; }

  // re[k], im[k] for k < n/2 as RealFFTSplit(n, frame, ...) gives them: re[0] the DC term, im[0] the Nyquist
  // term. Allocates nothing; frame, re and im must not overlap.
  void Forward(const double* frame, double* re, double* im) { Forward(0, frame, re, im); }
  // The same for the frame samples[j]·window[j] (taken in double), never stored whole.
  void ForwardWindowed(const float* samples, const double* window, double* re, double* im);

 private:
  // One halving: the even and odd samples of a frame of `length`, their half spectra and the twiddles.
  struct CLevel {
    int length = 0;
    std::vector<double> even, odd;                     // length/2 samples each
    std::vector<double> evenRe, evenIm, oddRe, oddIm;  // length/4 each
    std::vector<double> cosines, sines;                // e^(2 pi i k/length) for k < length/4
  };

  void Forward(std::size_t level, const double* frame, double* re, double* im);
  // The halves' transforms, from the level's even and odd samples, into the level's spectrum.
  void Combine(std::size_t level, double* re, double* im);

  std::vector<CLevel> m_levels;
  TFFT<double> m_direct;  // the length after the last halving
};

}  // namespace Orvel::Audio::DSP::Algorithm

/*
 * Computes a long real FFT by splitting the frame into even and odd samples, level by level, until
 * the direct transform takes over. SetLength builds one CLevel per halving; Forward and Combine
 * then call each other down the levels and merge the half spectra on the way back. The levels'
 * buffers are scratch space shared by all calls, so one object can run only one transform at a
 * time.
 */
#include "dsp/analysis/HalvedRealTransform.h"

#include "dsp/fft/RealFFT.h"

#include <cmath>
#include <numbers>

namespace Orvel::Audio::DSP::Algorithm {

void CHalvedRealTransform::SetLength(int n) {
  n = TFFT<double>::ValidLength(n < 4 ? 4 : n);
  if (n == GetLength()) return;
  m_levels.clear();
  int length = n;
  // The body runs at least once, so there is always a level 0. Length 16384 gives levels of 16384,
  // 8192 and 4096, and leaves 2048 to m_direct.
  do {
    CLevel& level = m_levels.emplace_back();
    level.length = length;
    const auto half = static_cast<std::size_t>(length / 2);
    const auto quarter = half / 2;
    for (std::vector<double>* v : {&level.even, &level.odd}) v->assign(half, 0.0);
    for (std::vector<double>* v :
         {&level.evenRe, &level.evenIm, &level.oddRe, &level.oddIm, &level.cosines, &level.sines})
      v->assign(quarter, 0.0);
    for (std::size_t k = 0; k < quarter; ++k) {
      const double angle = 2 * std::numbers::pi * static_cast<double>(k) / length;
      level.cosines[k] = std::cos(angle);
      level.sines[k] = std::sin(angle);
    }
    length /= 2;
  } while (length >= kFromLength);
  m_direct.SetCount(length);
}

void CHalvedRealTransform::ForwardWindowed(const float* samples, const double* window, double* re, double* im) {
  // Before SetLength there is no level to work in, and re and im stay untouched.
  if (m_levels.empty()) return;
  CLevel& level = m_levels[0];
  const int h = level.length / 2;
  double* __restrict even = level.even.data();
  double* __restrict odd = level.odd.data();
  for (int j = 0; j < h; ++j) {
    even[j] = static_cast<double>(samples[2 * j]) * window[2 * j];
    odd[j] = static_cast<double>(samples[2 * j + 1]) * window[2 * j + 1];
  }
  Combine(0, re, im);
}

void CHalvedRealTransform::Forward(std::size_t index, const double* frame, double* re, double* im) {
  // Past the last level the frame has m_direct's length and the recursion ends.
  if (index == m_levels.size()) {
    RealFFTSplit(m_direct.GetCount(), frame, re, im, m_direct.GetIpTable(), m_direct.GetWorkTable());
    return;
  }
  CLevel& level = m_levels[index];
  const int h = level.length / 2;
  double* __restrict even = level.even.data();
  double* __restrict odd = level.odd.data();
  for (int j = 0; j < h; ++j) {
    even[j] = frame[2 * j];
    odd[j] = frame[2 * j + 1];
  }
  Combine(index, re, im);
}

void CHalvedRealTransform::Combine(std::size_t index, double* re, double* im) {
  CLevel& level = m_levels[index];
  const int h = level.length / 2;
  const int q = h / 2;
  const double* even = level.even.data();
  const double* odd = level.odd.data();
  // Both calls overwrite the same deeper levels, so each half spectrum goes into this level's own
  // arrays, where the second call cannot reach it.
  Forward(index + 1, even, level.evenRe.data(), level.evenIm.data());
  Forward(index + 1, odd, level.oddRe.data(), level.oddIm.data());

  // X(k) = E(k) + W^k O(k) with W = e^(2 pi i/n); the even and odd spectra of real samples are conjugate
  // symmetric, so X(n/2 - k) = conj(E(k) - W^k O(k)). Their DC and Nyquist terms are real.
  const double* __restrict er = level.evenRe.data();
  const double* __restrict ei = level.evenIm.data();
  const double* __restrict oR = level.oddRe.data();
  const double* __restrict oi = level.oddIm.data();
  re[0] = er[0] + oR[0];
  im[0] = er[0] - oR[0];
  // At k = n/4 the twiddle is i and both half spectra are at their real Nyquist terms, stored in
  // ei[0] and oi[0], so X is ei[0] + i oi[0].
  re[q] = ei[0];
  im[q] = oi[0];
  const double* __restrict c = level.cosines.data();
  const double* __restrict s = level.sines.data();
  double* __restrict reHi = re + h;
  double* __restrict imHi = im + h;
  // Each pass writes bin k and its mirror h - k; bins 0 and q are already done above, so all h
  // bins get filled once.
  for (int k = 1; k < q; ++k) {
    const double tr = c[k] * oR[k] - s[k] * oi[k];
    const double ti = c[k] * oi[k] + s[k] * oR[k];
    re[k] = er[k] + tr;
    im[k] = ei[k] + ti;
    reHi[-k] = er[k] - tr;
    imHi[-k] = ti - ei[k];
  }
}

}  // namespace Orvel::Audio::DSP::Algorithm

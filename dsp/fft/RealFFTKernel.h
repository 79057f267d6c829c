// Transform kernels of the real FFT, compiled once per instruction set (RealFFTKernel*.cpp).
// Everything here sits in an unnamed namespace on purpose: each including file gets its own copy built
// with its own target flags, so no inline function is ever shared (and mixed up) between them.
#pragma once

#include "dsp/fft/RealFFTLayout.h"

#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__AVX__)
#include <immintrin.h>
#endif

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// Self-sorting (Stockham) radix-4 passes with the e^(+2 pi i jk/N) kernel over split real/imaginary arrays.
// Each pass reads one buffer and writes the other, so the result comes out in natural order with no
// bit-reversal step, and every inner loop streams through contiguous memory for the vectoriser.
//
// A pass over sub-length 4m with stride s maps x[q + s(p + jm)], j < 4, to y[q + s(4p + k)] = w^(kp) X_k,
// where X is the 4-point transform and w = e^(2 pi i / 4m).

// Four lanes of T. Loads and stores go through memcpy: the data is only aligned to T, and not every
// compiler honours an alignment attribute on a vector type alias.
template <typename T>
using TQuad __attribute__((vector_size(4 * sizeof(T)))) = T;

// By reference only: a vector returned by value would have an ABI that depends on the target flags.
template <typename T, typename Q>
inline void LoadQuad(Q& q, const T* p) {
  static_assert(sizeof(Q) == 4 * sizeof(T));
  std::memcpy(&q, p, sizeof(q));
}

template <typename T, typename Q>
inline void StoreQuad(T* p, const Q& q) {
  static_assert(sizeof(Q) == 4 * sizeof(T));
  std::memcpy(p, &q, sizeof(q));
}

// Whether the first pass (stride 1) runs on explicit quads, transposing them as it stores: for doubles with AVX2,
// where the vectoriser's own shuffles for the stride-4 stores cost more than the butterflies. Floats do better with
// the vectoriser's full-width registers.
template <typename T>
constexpr bool QuadFirstPass() {
#if defined(__AVX2__)
  return std::is_same_v<T, double>;
#else
  return false;
#endif
}

// y[4p + k], for the four p of the lanes and k < 4, from the quads yk over p: a 4 x 4 transpose.
template <typename T, typename Q>
[[gnu::always_inline]] inline void StoreTransposed(T* y, const Q& y0, const Q& y1, const Q& y2, const Q& y3) {
  const Q t0 = __builtin_shufflevector(y0, y1, 0, 4, 2, 6), t1 = __builtin_shufflevector(y0, y1, 1, 5, 3, 7);
  const Q t2 = __builtin_shufflevector(y2, y3, 0, 4, 2, 6), t3 = __builtin_shufflevector(y2, y3, 1, 5, 3, 7);
  StoreQuad(y, __builtin_shufflevector(t0, t2, 0, 1, 4, 5));
  StoreQuad(y + 4, __builtin_shufflevector(t1, t3, 0, 1, 4, 5));
  StoreQuad(y + 8, __builtin_shufflevector(t0, t2, 2, 3, 6, 7));
  StoreQuad(y + 12, __builtin_shufflevector(t1, t3, 2, 3, 6, 7));
}

// The radix-4 butterflies of four p at once (quads over p) with their twiddles at p, stored transposed to
// y[4p + k].
template <typename T, typename Q>
[[gnu::always_inline]] inline void FirstPassQuads(int m, int p, const Q& ar, const Q& ai, const Q& br, const Q& bi,
                                                  const Q& cr, const Q& ci, const Q& dr, const Q& di, T* yr, T* yi,
                                                  const T* tw) {
  Q w1r, w1i, w2r, w2i, w3r, w3i;
  LoadQuad(w1r, tw + p), LoadQuad(w1i, tw + m + p);
  LoadQuad(w2r, tw + 2 * m + p), LoadQuad(w2i, tw + 3 * m + p);
  LoadQuad(w3r, tw + 4 * m + p), LoadQuad(w3i, tw + 5 * m + p);
  const Q sr = ar + cr, si = ai + ci, tr = br + dr, ti = bi + di;
  const Q er = ar - cr, ei = ai - ci;
  const Q ur = di - bi, ui = br - dr;
  const Q x1r = er + ur, x1i = ei + ui;
  const Q x2r = sr - tr, x2i = si - ti;
  const Q x3r = er - ur, x3i = ei - ui;
  StoreTransposed(yr + 4 * p, sr + tr, x1r * w1r - x1i * w1i, x2r * w2r - x2i * w2i, x3r * w3r - x3i * w3i);
  StoreTransposed(yi + 4 * p, si + ti, x1r * w1i + x1i * w1r, x2r * w2i + x2i * w2r, x3r * w3i + x3i * w3r);
}

// Four complex samples from a[2p] on, split into quads of real and imaginary parts; samples of another type
// than T are converted and multiplied by window[2p ...] in T.
template <typename T, typename S, typename Q>
[[gnu::always_inline]] inline void LoadComplexQuads(Q& re, Q& im, const S* a, const T* window, int at) {
  Q lo, hi;
  if constexpr (std::is_same_v<S, T>) {
    LoadQuad(lo, a + at), LoadQuad(hi, a + at + 4);
  } else {
#if defined(__AVX__)
    if constexpr (std::is_same_v<S, float> && std::is_same_v<T, double> && sizeof(Q) == sizeof(__m256d)) {
      // The conversion as one instruction from memory: the generic one goes through the stack in halves here.
      const __m256d l = _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(a + at)), _mm256_loadu_pd(window + at));
      const __m256d h = _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(a + at + 4)), _mm256_loadu_pd(window + at + 4));
      std::memcpy(&lo, &l, sizeof lo);
      std::memcpy(&hi, &h, sizeof hi);
      re = __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
      im = __builtin_shufflevector(lo, hi, 1, 3, 5, 7);
      return;
    }
#endif
    TQuad<S> loS, hiS;
    LoadQuad(loS, a + at), LoadQuad(hiS, a + at + 4);
    Q gLo, gHi;
    LoadQuad(gLo, window + at), LoadQuad(gHi, window + at + 4);
    lo = __builtin_convertvector(loS, Q) * gLo;
    hi = __builtin_convertvector(hiS, Q) * gHi;
  }
  re = __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
  im = __builtin_shufflevector(lo, hi, 1, 3, 5, 7);
}

// Pass with stride 1 (the first one): vectorised along p.
template <typename T>
inline void Radix4FirstPass(int m, const T* __restrict xr, const T* __restrict xi, T* __restrict yr, T* __restrict yi,
                            const T* __restrict tw) {
  const T* __restrict w1r = tw;
  const T* __restrict w1i = tw + m;
  const T* __restrict w2r = tw + 2 * m;
  const T* __restrict w2i = tw + 3 * m;
  const T* __restrict w3r = tw + 4 * m;
  const T* __restrict w3i = tw + 5 * m;
  int p = 0;
  if constexpr (QuadFirstPass<T>()) {
    for (; p + 4 <= m; p += 4) {
      TQuad<T> ar, br, cr, dr, ai, bi, ci, di;
      LoadQuad(ar, xr + p), LoadQuad(br, xr + p + m), LoadQuad(cr, xr + p + 2 * m), LoadQuad(dr, xr + p + 3 * m);
      LoadQuad(ai, xi + p), LoadQuad(bi, xi + p + m), LoadQuad(ci, xi + p + 2 * m), LoadQuad(di, xi + p + 3 * m);
      FirstPassQuads(m, p, ar, ai, br, bi, cr, ci, dr, di, yr, yi, tw);
    }
  }
  for (; p < m; ++p) {
    const T ar = xr[p], br = xr[p + m], cr = xr[p + 2 * m], dr = xr[p + 3 * m];
    const T ai = xi[p], bi = xi[p + m], ci = xi[p + 2 * m], di = xi[p + 3 * m];
    const T sr = ar + cr, si = ai + ci, tr = br + dr, ti = bi + di;
    const T er = ar - cr, ei = ai - ci;
    // i (b - d)
    const T ur = di - bi, ui = br - dr;
    const T x1r = er + ur, x1i = ei + ui;
    const T x2r = sr - tr, x2i = si - ti;
    const T x3r = er - ur, x3i = ei - ui;
    yr[4 * p] = sr + tr;
    yi[4 * p] = si + ti;
    yr[4 * p + 1] = x1r * w1r[p] - x1i * w1i[p];
    yi[4 * p + 1] = x1r * w1i[p] + x1i * w1r[p];
    yr[4 * p + 2] = x2r * w2r[p] - x2i * w2i[p];
    yi[4 * p + 2] = x2r * w2i[p] + x2i * w2r[p];
    yr[4 * p + 3] = x3r * w3r[p] - x3i * w3i[p];
    yi[4 * p + 3] = x3r * w3i[p] + x3i * w3r[p];
  }
}

// The 4-point transform of a, b, c, d (real and imaginary parts), before any twiddle: X_k in xkr, xki. The callers
// load their inputs first, in the order they always did: handing the loads over as arguments reorders them, and the
// passes then come out a few percent slower.
template <typename T>
[[gnu::always_inline]] inline void Butterfly4(T ar, T ai, T br, T bi, T cr, T ci, T dr, T di, T& x0r, T& x0i, T& x1r,
                                              T& x1i, T& x2r, T& x2i, T& x3r, T& x3i) {
  const T sr = ar + cr, si = ai + ci, tr = br + dr, ti = bi + di;
  const T er = ar - cr, ei = ai - ci;
  // i (b - d)
  const T ur = di - bi, ui = br - dr;
  x0r = sr + tr, x0i = si + ti;
  x1r = er + ur, x1i = ei + ui;
  x2r = sr - tr, x2i = si - ti;
  x3r = er - ur, x3i = ei - ui;
}

// The butterflies of one p for every q < s (s >= 4): twiddles are constant, the loop runs along q.
// Every stream gets its own restrict pointer: with offsets from one base the vectoriser gives up.
template <typename T>
inline void Radix4Streams(int s, const T* __restrict ar_, const T* __restrict br_, const T* __restrict cr_,
                          const T* __restrict dr_, const T* __restrict ai_, const T* __restrict bi_,
                          const T* __restrict ci_, const T* __restrict di_, T* __restrict y0r, T* __restrict y1r,
                          T* __restrict y2r, T* __restrict y3r, T* __restrict y0i, T* __restrict y1i, T* __restrict y2i,
                          T* __restrict y3i, T w1r, T w1i, T w2r, T w2i, T w3r, T w3i) {
  for (int q = 0; q < s; ++q) {
    const T ar = ar_[q], br = br_[q], cr = cr_[q], dr = dr_[q];
    const T ai = ai_[q], bi = bi_[q], ci = ci_[q], di = di_[q];
    T x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;
    Butterfly4(ar, ai, br, bi, cr, ci, dr, di, x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i);
    y0r[q] = x0r;
    y0i[q] = x0i;
    y1r[q] = x1r * w1r - x1i * w1i;
    y1i[q] = x1r * w1i + x1i * w1r;
    y2r[q] = x2r * w2r - x2i * w2i;
    y2i[q] = x2r * w2i + x2i * w2r;
    y3r[q] = x3r * w3r - x3i * w3i;
    y3i[q] = x3r * w3i + x3i * w3r;
  }
}

template <typename T>
inline void Radix4Run(int s, int m, const T* xr, const T* xi, T* yr, T* yi, T w1r, T w1i, T w2r, T w2i, T w3r, T w3i) {
  const int sm = s * m;
  Radix4Streams(s, xr, xr + sm, xr + 2 * sm, xr + 3 * sm, xi, xi + sm, xi + 2 * sm, xi + 3 * sm, yr, yr + s, yr + 2 * s,
                yr + 3 * s, yi, yi + s, yi + 2 * s, yi + 3 * s, w1r, w1i, w2r, w2i, w3r, w3i);
}

// The pass of stride 4: each run along q is one quad, so the p loop works on whole quads (the run loop
// alone would be too short to vectorise).
template <typename T>
inline void Radix4QuadPass(int m, const T* __restrict xr, const T* __restrict xi, T* __restrict yr, T* __restrict yi,
                           const T* __restrict tw) {
  using Q = TQuad<T>;
  const T* __restrict w1r = tw;
  const T* __restrict w1i = tw + m;
  const T* __restrict w2r = tw + 2 * m;
  const T* __restrict w2i = tw + 3 * m;
  const T* __restrict w3r = tw + 4 * m;
  const T* __restrict w3i = tw + 5 * m;
  const int sm = 4 * m;
  for (int p = 0; p < m; ++p) {
    const int in = 4 * p, out = 16 * p;
    Q ar, br, cr, dr, ai, bi, ci, di;
    LoadQuad(ar, xr + in);
    LoadQuad(br, xr + in + sm);
    LoadQuad(cr, xr + in + 2 * sm);
    LoadQuad(dr, xr + in + 3 * sm);
    LoadQuad(ai, xi + in);
    LoadQuad(bi, xi + in + sm);
    LoadQuad(ci, xi + in + 2 * sm);
    LoadQuad(di, xi + in + 3 * sm);
    const Q sr = ar + cr, si = ai + ci, tr = br + dr, ti = bi + di;
    const Q er = ar - cr, ei = ai - ci;
    const Q ur = di - bi, ui = br - dr;
    const Q x1r = er + ur, x1i = ei + ui;
    const Q x2r = sr - tr, x2i = si - ti;
    const Q x3r = er - ur, x3i = ei - ui;
    StoreQuad(yr + out, sr + tr);
    StoreQuad(yi + out, si + ti);
    StoreQuad(yr + out + 4, x1r * w1r[p] - x1i * w1i[p]);
    StoreQuad(yi + out + 4, x1r * w1i[p] + x1i * w1r[p]);
    StoreQuad(yr + out + 8, x2r * w2r[p] - x2i * w2i[p]);
    StoreQuad(yi + out + 8, x2r * w2i[p] + x2i * w2r[p]);
    StoreQuad(yr + out + 12, x3r * w3r[p] - x3i * w3i[p]);
    StoreQuad(yi + out + 12, x3r * w3i[p] + x3i * w3r[p]);
  }
}

// Whether the passes of stride 16 and more run on explicit quads (Radix4QuadRuns): for doubles from AVX2 on.
template <typename T>
constexpr bool QuadRunPasses() {
#if defined(__AVX2__)
  return std::is_same_v<T, double>;
#else
  return false;
#endif
}

// A pass of stride s >= 4 on explicit quads along q, one pointer per array walking up and the streams at fixed
// offsets from it: the addresses fit the registers (sixteen separate streams do not).
// kStride, when not 0, is s known at compile time: the stride-16 pass unrolls its four quads per p and stores at
// constant offsets.
template <typename T, int kStride = 0>
inline void Radix4QuadRuns(int m, int runtimeStride, const T* xr, const T* xi, T* yr, T* yi, const T* tw) {
  using Q = TQuad<T>;
  const int s = kStride != 0 ? kStride : runtimeStride;
  const long sm = static_cast<long>(s) * m, sm2 = 2 * sm, sm3 = 3 * sm;
  const long s1 = s, s2 = 2L * s, s3 = 3L * s;
  for (int p = 0; p < m; ++p) {
    const T w1r = tw[p], w1i = tw[m + p], w2r = tw[2 * m + p], w2i = tw[3 * m + p], w3r = tw[4 * m + p],
            w3i = tw[5 * m + p];
    const T* inR = xr + static_cast<long>(s) * p;
    const T* inI = xi + static_cast<long>(s) * p;
    T* outR = yr + 4L * s * p;
    T* outI = yi + 4L * s * p;
#pragma GCC unroll 4
    for (const T* end = inR + s; inR != end; inR += 4, inI += 4, outR += 4, outI += 4) {
      Q ar, br, cr, dr, ai, bi, ci, di;
      LoadQuad(ar, inR), LoadQuad(br, inR + sm), LoadQuad(cr, inR + sm2), LoadQuad(dr, inR + sm3);
      LoadQuad(ai, inI), LoadQuad(bi, inI + sm), LoadQuad(ci, inI + sm2), LoadQuad(di, inI + sm3);
      const Q sr = ar + cr, si = ai + ci, tr = br + dr, ti = bi + di;
      const Q er = ar - cr, ei = ai - ci;
      const Q ur = di - bi, ui = br - dr;
      const Q x1r = er + ur, x1i = ei + ui;
      const Q x2r = sr - tr, x2i = si - ti;
      const Q x3r = er - ur, x3i = ei - ui;
      StoreQuad(outR, sr + tr);
      StoreQuad(outI, si + ti);
      StoreQuad(outR + s1, x1r * w1r - x1i * w1i);
      StoreQuad(outI + s1, x1r * w1i + x1i * w1r);
      StoreQuad(outR + s2, x2r * w2r - x2i * w2i);
      StoreQuad(outI + s2, x2r * w2i + x2i * w2r);
      StoreQuad(outR + s3, x3r * w3r - x3i * w3i);
      StoreQuad(outI + s3, x3r * w3i + x3i * w3r);
    }
  }
}

template <typename T>
inline void Radix4Pass(int m, int s, const T* xr, const T* xi, T* yr, T* yi, const T* tw) {
  if (s == 1) {
    Radix4FirstPass(m, xr, xi, yr, yi, tw);
    return;
  }
  if (s == 4) {
    Radix4QuadPass(m, xr, xi, yr, yi, tw);
    return;
  }
  if constexpr (QuadRunPasses<T>()) {
    if (s == 16)
      Radix4QuadRuns<T, 16>(m, s, xr, xi, yr, yi, tw);
    else
      Radix4QuadRuns<T>(m, s, xr, xi, yr, yi, tw);
    return;
  }
  for (int p = 0; p < m; ++p) {
    const T* w = tw + p;
    Radix4Run(s, m, xr + s * p, xi + s * p, yr + 4 * s * p, yi + 4 * s * p, w[0], w[m], w[2 * m], w[3 * m], w[4 * m],
              w[5 * m]);
  }
}

// Last pass of sub-length 4: all twiddles are 1, so the butterflies alone (multiplied by unit twiddles, x * 1 - y * 0
// would spend as much again on products that cannot be folded away).
template <typename T>
inline void Radix4TwiddleFreeStreams(int s, const T* __restrict ar_, const T* __restrict br_, const T* __restrict cr_,
                                     const T* __restrict dr_, const T* __restrict ai_, const T* __restrict bi_,
                                     const T* __restrict ci_, const T* __restrict di_, T* __restrict y0r,
                                     T* __restrict y1r, T* __restrict y2r, T* __restrict y3r, T* __restrict y0i,
                                     T* __restrict y1i, T* __restrict y2i, T* __restrict y3i) {
  for (int q = 0; q < s; ++q) {
    const T ar = ar_[q], br = br_[q], cr = cr_[q], dr = dr_[q];
    const T ai = ai_[q], bi = bi_[q], ci = ci_[q], di = di_[q];
    T x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;
    Butterfly4(ar, ai, br, bi, cr, ci, dr, di, x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i);
    y0r[q] = x0r;
    y0i[q] = x0i;
    y1r[q] = x1r;
    y1i[q] = x1i;
    y2r[q] = x2r;
    y2i[q] = x2i;
    y3r[q] = x3r;
    y3i[q] = x3i;
  }
}

template <typename T>
inline void Radix4LastPass(int s, const T* xr, const T* xi, T* yr, T* yi) {
  Radix4TwiddleFreeStreams(s, xr, xr + s, xr + 2 * s, xr + 3 * s, xi, xi + s, xi + 2 * s, xi + 3 * s, yr, yr + s,
                           yr + 2 * s, yr + 3 * s, yi, yi + s, yi + 2 * s, yi + 3 * s);
}

// Last pass of sub-length 2, for lengths that are odd powers of two.
template <typename T>
inline void Radix2LastPass(int s, const T* __restrict xr, const T* __restrict xi, T* __restrict yr, T* __restrict yi) {
  for (int q = 0; q < s; ++q) {
    yr[q] = xr[q] + xr[q + s];
    yi[q] = xi[q] + xi[q + s];
    yr[q + s] = xr[q] - xr[q + s];
    yi[q + s] = xi[q] - xi[q + s];
  }
}

// The first pass reading the complex samples interleaved (real, imaginary), as the real samples are paired for
// the half-length transform: the split input is never written. Samples of another type than T (floats for a double
// transform) are windowed: sample j is first multiplied by window[j] in T.
template <typename T, typename S>
inline void Radix4FirstPassInterleaved(int m, const S* __restrict a, const T* __restrict window, T* __restrict yr,
                                       T* __restrict yi, const T* __restrict tw) {
  const T* __restrict w1r = tw;
  const T* __restrict w1i = tw + m;
  const T* __restrict w2r = tw + 2 * m;
  const T* __restrict w2i = tw + 3 * m;
  const T* __restrict w3r = tw + 4 * m;
  const T* __restrict w3i = tw + 5 * m;
  const S* __restrict a0 = a;
  const S* __restrict a1 = a + 2 * m;
  const S* __restrict a2 = a + 4 * m;
  const S* __restrict a3 = a + 6 * m;
  // No window (null) when the samples are already of type T: no offsets taken from it then.
  const T* __restrict g0 = window;
  const T* __restrict g1 = std::is_same_v<S, T> ? nullptr : window + 2 * m;
  const T* __restrict g2 = std::is_same_v<S, T> ? nullptr : window + 4 * m;
  const T* __restrict g3 = std::is_same_v<S, T> ? nullptr : window + 6 * m;
  int p = 0;
  if constexpr (QuadFirstPass<T>()) {
    for (; p + 4 <= m; p += 4) {
      TQuad<T> ar, br, cr, dr, ai, bi, ci, di;
      LoadComplexQuads<T, S>(ar, ai, a, window, 2 * p);
      LoadComplexQuads<T, S>(br, bi, a, window, 2 * (p + m));
      LoadComplexQuads<T, S>(cr, ci, a, window, 2 * (p + 2 * m));
      LoadComplexQuads<T, S>(dr, di, a, window, 2 * (p + 3 * m));
      FirstPassQuads(m, p, ar, ai, br, bi, cr, ci, dr, di, yr, yi, tw);
    }
  }
  for (; p < m; ++p) {
    T ar = a0[2 * p], br = a1[2 * p], cr = a2[2 * p], dr = a3[2 * p];
    T ai = a0[2 * p + 1], bi = a1[2 * p + 1], ci = a2[2 * p + 1], di = a3[2 * p + 1];
    if constexpr (!std::is_same_v<S, T>) {
      ar *= g0[2 * p], br *= g1[2 * p], cr *= g2[2 * p], dr *= g3[2 * p];
      ai *= g0[2 * p + 1], bi *= g1[2 * p + 1], ci *= g2[2 * p + 1], di *= g3[2 * p + 1];
    }
    const T sr = ar + cr, si = ai + ci, tr = br + dr, ti = bi + di;
    const T er = ar - cr, ei = ai - ci;
    const T ur = di - bi, ui = br - dr;
    const T x1r = er + ur, x1i = ei + ui;
    const T x2r = sr - tr, x2i = si - ti;
    const T x3r = er - ur, x3i = ei - ui;
    yr[4 * p] = sr + tr;
    yi[4 * p] = si + ti;
    yr[4 * p + 1] = x1r * w1r[p] - x1i * w1i[p];
    yi[4 * p + 1] = x1r * w1i[p] + x1i * w1r[p];
    yr[4 * p + 2] = x2r * w2r[p] - x2i * w2i[p];
    yi[4 * p + 2] = x2r * w2i[p] + x2i * w2r[p];
    yr[4 * p + 3] = x3r * w3r[p] - x3i * w3i[p];
    yi[4 * p + 3] = x3r * w3i[p] + x3i * w3r[p];
  }
}

template <typename T>
inline void Deinterleave(int N, const T* __restrict a, T* __restrict re, T* __restrict im, T imSign) {
  for (int j = 0; j < N; ++j) {
    re[j] = a[2 * j];
    im[j] = imSign * a[2 * j + 1];
  }
}

template <typename T, typename S>
inline void DeinterleaveWindowed(int N, const S* __restrict a, const T* __restrict window, T* __restrict re,
                                 T* __restrict im) {
  for (int j = 0; j < N; ++j) {
    re[j] = static_cast<T>(a[2 * j]) * window[2 * j];
    im[j] = static_cast<T>(a[2 * j + 1]) * window[2 * j + 1];
  }
}

template <typename T>
inline void Interleave(int N, const T* __restrict re, const T* __restrict im, T* __restrict a, T imSign) {
  for (int j = 0; j < N; ++j) {
    a[2 * j] = re[j];
    a[2 * j + 1] = imSign * im[j];
  }
}

// Complex transform of the split arrays starting at buf[0], buf[S] (scratch at buf[2S], buf[3S]; S the layout's
// scratch stride), or of the interleaved samples when given (buf then all scratch); returns the buffer holding the
// result (real parts, imaginary parts N further on). With keepLast, the last pass (radix-4, or radix-2 for odd
// powers of two; all twiddles 1) is left to the caller: keepLast comes back true and the buffer returned holds that
// pass's input.
template <typename T, typename Sample = T>
inline T* ComplexPasses(T* buf, const RealFFTLayout& layout, const T* w, const Sample* interleaved = nullptr,
                        bool* keepLast = nullptr, const T* window = nullptr) {
  const int count = layout.complexCount;
  const int S = layout.scratchStride;
  T* x = buf;
  T* y = buf + 2 * S;
  const T* tw = w + layout.twiddleOffset;
  int s = 1;
  int m = count / 4;
  if (interleaved != nullptr && m >= 2) {
    Radix4FirstPassInterleaved<T, Sample>(m, interleaved, window, y, y + S, tw);
    tw += 6 * m;
    std::swap(x, y);
    m /= 4;
    s = 4;
  } else if (interleaved != nullptr) {
    if constexpr (std::is_same_v<Sample, T>)
      Deinterleave(count, interleaved, buf, buf + S, T(1));
    else
      DeinterleaveWindowed(count, interleaved, window, buf, buf + S);
  }
  for (; m >= 2; m /= 4, s *= 4) {
    Radix4Pass(m, s, x, x + S, y, y + S, tw);
    tw += 6 * m;
    std::swap(x, y);
  }
  // What is left is one radix-4 pass (m = 1) or, for odd powers of two, one radix-2 pass (m = 0).
  if (keepLast != nullptr && *keepLast && (m == 1 || count >= 8)) return x;
  if (keepLast != nullptr) *keepLast = false;
  if (m == 1)
    Radix4LastPass(s, x, x + S, y, y + S);
  else if (count >= 2)
    Radix2LastPass(count / 2, x, x + S, y, y + S);
  else
    return x;
  return y;
}

// The split step, both ways, for 1 <= k <= N/2 paired with N - k. Reads z (real parts zr, imaginary zi),
// writes y; lo streams run up from k, hi streams (based at N - 1) down from N - k, each behind its own pointer so the
// loops vectorise.
template <typename T>
inline void SplitForward(int N, const T* __restrict zrLo, const T* __restrict ziLo, const T* __restrict zrHi,
                         const T* __restrict ziHi, T* __restrict yrLo, T* __restrict yiLo, T* __restrict yrHi,
                         T* __restrict yiHi, const T* __restrict cs, const T* __restrict sn) {
  for (int k = 1; k <= N / 2; ++k) {
    const T er = T(0.5) * (zrLo[k] + zrHi[1 - k]), ei = T(0.5) * (ziLo[k] - ziHi[1 - k]);
    const T orr = T(0.5) * (ziLo[k] + ziHi[1 - k]), oi = T(0.5) * (zrHi[1 - k] - zrLo[k]);
    const T pr = cs[k] * orr - sn[k] * oi, pi = cs[k] * oi + sn[k] * orr;
    yrLo[k] = er + pr;
    yiLo[k] = ei + pi;
    yrHi[1 - k] = er - pr;
    yiHi[1 - k] = pi - ei;
  }
}

// The lanes of the last pass fused with the split step, and of the inverse's split step and last pass: four (the
// AVX-512 set runs the AVX2 kernels).
template <typename T>
using TSplitLanes = TQuad<T>;

// Loads and stores of one lane or of TSplitLanes; the Down ones run down from p (p, p − 1, ...). Always inlined:
// the vectors never cross a call.
template <typename V, typename T>
[[gnu::always_inline]] inline void LoadUp(V& v, const T* p) {
  std::memcpy(&v, p, sizeof v);
}
template <typename V, typename T>
[[gnu::always_inline]] inline void LoadDown(V& v, const T* p) {
  constexpr int kLanes = sizeof(V) / sizeof(T);
  if constexpr (kLanes == 1) {
    v = *p;
  } else {
    static_assert(kLanes == 4);
    V q;
    std::memcpy(&q, p - (kLanes - 1), sizeof q);
    v = __builtin_shufflevector(q, q, 3, 2, 1, 0);
  }
}
template <typename V, typename T>
[[gnu::always_inline]] inline void StoreUp(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}
template <typename V, typename T>
[[gnu::always_inline]] inline void StoreDown(T* p, const V& v) {
  constexpr int kLanes = sizeof(V) / sizeof(T);
  if constexpr (kLanes == 1) {
    *p = v;
  } else {
    static_assert(kLanes == 4);
    const V q = __builtin_shufflevector(v, v, 3, 2, 1, 0);
    std::memcpy(p - (kLanes - 1), &q, sizeof q);
  }
}

// The twiddle-free radix-4 butterfly of the last pass at q: z[q + js] from x[q + js], j < 4.
template <typename V, typename T, bool kDown>
[[gnu::always_inline]] inline void LastButterfly(const T* xr, const T* xi, int s, V (&zr)[4], V (&zi)[4]) {
  V ar, br, cr, dr, ai, bi, ci, di;
  if constexpr (kDown) {
    LoadDown(ar, xr), LoadDown(br, xr + s), LoadDown(cr, xr + 2 * s), LoadDown(dr, xr + 3 * s);
    LoadDown(ai, xi), LoadDown(bi, xi + s), LoadDown(ci, xi + 2 * s), LoadDown(di, xi + 3 * s);
  } else {
    LoadUp(ar, xr), LoadUp(br, xr + s), LoadUp(cr, xr + 2 * s), LoadUp(dr, xr + 3 * s);
    LoadUp(ai, xi), LoadUp(bi, xi + s), LoadUp(ci, xi + 2 * s), LoadUp(di, xi + 3 * s);
  }
  const V sr = ar + cr, si = ai + ci, tr = br + dr, ti = bi + di;
  const V er = ar - cr, ei = ai - ci;
  const V ur = di - bi, ui = br - dr;
  zr[0] = sr + tr, zi[0] = si + ti;
  zr[1] = er + ur, zi[1] = ei + ui;
  zr[2] = sr - tr, zi[2] = si - ti;
  zr[3] = er - ur, zi[3] = ei - ui;
}

// LastButterfly's z[q + 2s] and z[q + 3s] alone.
template <typename V, typename T>
[[gnu::always_inline]] inline void UpperButterfly(const T* xr, const T* xi, int s, V (&zr)[2], V (&zi)[2]) {
  V ar, br, cr, dr, ai, bi, ci, di;
  LoadUp(ar, xr), LoadUp(br, xr + s), LoadUp(cr, xr + 2 * s), LoadUp(dr, xr + 3 * s);
  LoadUp(ai, xi), LoadUp(bi, xi + s), LoadUp(ci, xi + 2 * s), LoadUp(di, xi + 3 * s);
  const V sr = ar + cr, si = ai + ci, tr = br + dr, ti = bi + di;
  const V er = ar - cr, ei = ai - ci;
  const V ur = di - bi, ui = br - dr;
  zr[0] = sr - tr, zi[0] = si - ti;
  zr[1] = er - ur, zi[1] = ei - ui;
}

// Where the split step's bins go: two arrays (re[k], im[k]) or the packed layout (a[2k], a[2k + 1]). Up stores the
// lanes at k, k + 1, ...; Down at k, k − 1, ...
template <typename T>
struct CSplitOut {
  T* re;
  T* im;

  void Ends(T r, T i) const { re[0] = r, im[0] = i; }
  template <typename V>
  [[gnu::always_inline]] void Up(int k, const V& r, const V& i) const {
    StoreUp<V>(re + k, r), StoreUp<V>(im + k, i);
  }
  template <typename V>
  [[gnu::always_inline]] void Down(int k, const V& r, const V& i) const {
    StoreDown<V>(re + k, r), StoreDown<V>(im + k, i);
  }
};

template <typename T>
struct CPackedOut {
  T* a;

  void Ends(T r, T i) const { a[0] = r, a[1] = i; }
  template <typename V>
  [[gnu::always_inline]] void Up(int k, const V& r, const V& i) const {
    constexpr int kLanes = sizeof(V) / sizeof(T);
    if constexpr (kLanes == 1) {
      a[2 * k] = r, a[2 * k + 1] = i;
    } else {
      static_assert(kLanes == 4);
      StoreUp<V>(a + 2 * k, __builtin_shufflevector(r, i, 0, 4, 1, 5));
      StoreUp<V>(a + 2 * k + 4, __builtin_shufflevector(r, i, 2, 6, 3, 7));
    }
  }
  template <typename V>
  [[gnu::always_inline]] void Down(int k, const V& r, const V& i) const {
    constexpr int kLanes = sizeof(V) / sizeof(T);
    if constexpr (kLanes == 1) {
      a[2 * k] = r, a[2 * k + 1] = i;
    } else {
      static_assert(kLanes == 4);
      StoreUp<V>(a + 2 * (k - 3), __builtin_shufflevector(r, i, 3, 7, 2, 6));
      StoreUp<V>(a + 2 * (k - 3) + 4, __builtin_shufflevector(r, i, 1, 5, 0, 4));
    }
  }
};

// SplitForward's step for the bins k (kUp: k, k + 1, ...; else k, k − 1, ...) and N − k, from z(k) and z(N − k).
template <typename V, typename T, bool kUp, typename Out>
[[gnu::always_inline]] inline void SplitPair(int N, int k, const V& zkr, const V& zki, const V& znr, const V& zni,
                                             const Out& out, const T* cs, const T* sn) {
  V c, sv;
  if constexpr (kUp)
    LoadUp(c, cs + k), LoadUp(sv, sn + k);
  else
    LoadDown(c, cs + k), LoadDown(sv, sn + k);
  const V er = T(0.5) * (zkr + znr), ei = T(0.5) * (zki - zni);
  const V orr = T(0.5) * (zki + zni), oi = T(0.5) * (znr - zkr);
  const V pr = c * orr - sv * oi, pi = c * oi + sv * orr;
  if constexpr (kUp) {
    out.template Up<V>(k, er + pr, ei + pi);
    out.template Down<V>(N - k, er - pr, pi - ei);
  } else {
    out.template Down<V>(k, er + pr, ei + pi);
    out.template Up<V>(N - k, er - pr, pi - ei);
  }
}

// The butterflies at q and s − q (lanes up from q, down from s − q) and the split of the eight bins they give.
template <typename V, typename T, typename Out>
[[gnu::always_inline]] inline void LastPassSplitStep(int q, int s, const T* xr, const T* xi, const Out& out,
                                                     const T* cs, const T* sn) {
  const int N = 4 * s;
  V zr[4], zi[4], wr[4], wi[4];
  LastButterfly<V, T, false>(xr + q, xi + q, s, zr, zi);
  LastButterfly<V, T, true>(xr + s - q, xi + s - q, s, wr, wi);
  SplitPair<V, T, true>(N, q, zr[0], zi[0], wr[3], wi[3], out, cs, sn);
  SplitPair<V, T, true>(N, s + q, zr[1], zi[1], wr[2], wi[2], out, cs, sn);
  SplitPair<V, T, false>(N, 2 * s - q, wr[1], wi[1], zr[2], zi[2], out, cs, sn);
  SplitPair<V, T, false>(N, s - q, wr[0], wi[0], zr[3], zi[3], out, cs, sn);
}

// The last radix-4 pass (sub-length 4, s = N/4 >= 2) and the split step together, so the complex result is never
// stored: x holds the pass's input (imaginary parts stride further on), re and im get what SplitForward gives, with
// re[0] = R(0) and im[0] = R(n/2).
// kLength, when not 0, is N known at compile time: every offset becomes a constant, which frees the registers the
// loop would otherwise spend on running pointers.
template <typename T, typename Out, int kLength = 0>
inline void LastPassAndSplit(int N, int stride, const T* x, const Out& out, const T* cs, const T* sn) {
  if constexpr (kLength != 0) N = kLength;
  const int s = N / 4;
  const T* xr = x;
  const T* xi = x + stride;
  T zr[4], zi[4];
  LastButterfly<T, T, false>(xr, xi, s, zr, zi);
  out.Ends(zr[0] + zi[0], zr[0] - zi[0]);
  SplitPair<T, T, true>(N, s, zr[1], zi[1], zr[3], zi[3], out, cs, sn);
  SplitPair<T, T, true>(N, 2 * s, zr[2], zi[2], zr[2], zi[2], out, cs, sn);
  LastButterfly<T, T, false>(xr + s / 2, xi + s / 2, s, zr, zi);
  SplitPair<T, T, true>(N, s / 2, zr[0], zi[0], zr[3], zi[3], out, cs, sn);
  SplitPair<T, T, true>(N, s + s / 2, zr[1], zi[1], zr[2], zi[2], out, cs, sn);
  int q = 1;
  constexpr int kLanes = sizeof(TSplitLanes<T>) / sizeof(T);
  for (; q + kLanes <= s / 2; q += kLanes) LastPassSplitStep<TSplitLanes<T>, T>(q, s, xr, xi, out, cs, sn);
  for (; q < s / 2; ++q) LastPassSplitStep<T, T>(q, s, xr, xi, out, cs, sn);
}

// The last radix-2 pass (sub-length 2, s = N/2 >= 4, for lengths that are odd powers of two) and the split step
// together: z(k) = x(k) + x(k + s) and z(N - k) = x(s - k) - x(N - k) meet in registers, never stored.
template <typename T, typename Out>
inline void LastPass2AndSplit(int N, int stride, const T* x, const Out& out, const T* cs, const T* sn) {
  const int s = N / 2;
  const T* xr = x;
  const T* xi = x + stride;
  const T z0r = xr[0] + xr[s], z0i = xi[0] + xi[s];
  out.Ends(z0r + z0i, z0r - z0i);
  using V = TSplitLanes<T>;
  constexpr int kLanes = sizeof(V) / sizeof(T);
  int k = 1;
  for (; k + kLanes <= s; k += kLanes) {
    V ar, br, cr, dr, ai, bi, ci, di;
    LoadUp(ar, xr + k), LoadUp(br, xr + k + s), LoadDown(cr, xr + s - k), LoadDown(dr, xr + N - k);
    LoadUp(ai, xi + k), LoadUp(bi, xi + k + s), LoadDown(ci, xi + s - k), LoadDown(di, xi + N - k);
    SplitPair<V, T, true>(N, k, ar + br, ai + bi, cr - dr, ci - di, out, cs, sn);
  }
  for (; k < s; ++k)
    SplitPair<T, T, true>(N, k, xr[k] + xr[k + s], xi[k] + xi[k + s], xr[s - k] - xr[N - k], xi[s - k] - xi[N - k], out,
                          cs, sn);
  const T zsr = xr[0] - xr[s], zsi = xi[0] - xi[s];
  SplitPair<T, T, true>(N, s, zsr, zsi, zsr, zsi, out, cs, sn);
}

// The pass ComplexPasses left (with keepLast) and the split step: radix-4 where N is a power of four, else radix-2.
template <typename T, typename Out>
inline void FusedLastPassAndSplit(int N, int stride, const T* x, const Out& out, const T* cs, const T* sn) {
  // The analyzer's frames of 2048 samples at 44.1 and 48 kHz.
  if constexpr (std::is_same_v<T, double>) {
    if (N == 1024) {
      LastPassAndSplit<T, Out, 1024>(N, stride, x, out, cs, sn);
      return;
    }
  }
  if ((N & 0x55555555) != 0)
    LastPassAndSplit(N, stride, x, out, cs, sn);
  else
    LastPass2AndSplit(N, stride, x, out, cs, sn);
}

// The split step of the inverse as separate loops the vectoriser takes at full width.
template <typename T>
inline void SplitInverseArrays(int N, const T* __restrict yrLo, const T* __restrict yiLo, const T* __restrict yrHi,
                               const T* __restrict yiHi, T* __restrict zrLo, T* __restrict ziLo, T* __restrict zrHi,
                               T* __restrict ziHi, const T* __restrict cs, const T* __restrict sn) {
  for (int k = 1; k <= N / 2; ++k) {
    const T er = T(0.5) * (yrLo[k] + yrHi[1 - k]), ei = T(0.5) * (yiLo[k] - yiHi[1 - k]);
    const T pr = T(0.5) * (yrLo[k] - yrHi[1 - k]), pi = T(0.5) * (yiLo[k] + yiHi[1 - k]);
    // o = conj(W^k) p
    const T orr = cs[k] * pr + sn[k] * pi, oi = cs[k] * pi - sn[k] * pr;
    // Z(k) = e + i o, Z(N-k) = conj(e) + i conj(o); both stored conjugated so that the forward passes
    // run the transform backwards.
    zrLo[k] = er - oi;
    ziLo[k] = -(ei + orr);
    zrHi[1 - k] = er + oi;
    ziHi[1 - k] = ei - orr;
  }
}

// Where the inverse's split step reads the half spectrum: two arrays (re[k], im[k]) or the packed layout (a[2k],
// a[2k + 1]). Up loads the lanes at k, k + 1, ...; Down at k, k − 1, ...
template <typename T>
struct CSplitIn {
  const T* re;
  const T* im;

  template <typename V>
  [[gnu::always_inline]] void Up(int k, V& r, V& i) const {
    LoadUp(r, re + k), LoadUp(i, im + k);
  }
  template <typename V>
  [[gnu::always_inline]] void Down(int k, V& r, V& i) const {
    LoadDown(r, re + k), LoadDown(i, im + k);
  }
};

template <typename T>
struct CPackedIn {
  const T* a;

  template <typename V>
  [[gnu::always_inline]] void Up(int k, V& r, V& i) const {
    constexpr int kLanes = sizeof(V) / sizeof(T);
    if constexpr (kLanes == 1) {
      r = a[2 * k], i = a[2 * k + 1];
    } else {
      static_assert(kLanes == 4);
      V lo, hi;
      LoadUp(lo, a + 2 * k), LoadUp(hi, a + 2 * k + kLanes);
      r = __builtin_shufflevector(lo, hi, 0, 2, 4, 6), i = __builtin_shufflevector(lo, hi, 1, 3, 5, 7);
    }
  }
  template <typename V>
  [[gnu::always_inline]] void Down(int k, V& r, V& i) const {
    constexpr int kLanes = sizeof(V) / sizeof(T);
    if constexpr (kLanes == 1) {
      r = a[2 * k], i = a[2 * k + 1];
    } else {
      static_assert(kLanes == 4);
      V lo, hi;
      LoadUp(lo, a + 2 * (k - kLanes + 1)), LoadUp(hi, a + 2 * (k - kLanes + 1) + kLanes);
      r = __builtin_shufflevector(lo, hi, 6, 4, 2, 0), i = __builtin_shufflevector(lo, hi, 7, 5, 3, 1);
    }
  }
};

// The inverse's split step for the bins k (lanes up from k) and N − k (lanes down from N − k).
template <typename V, typename T, typename In>
[[gnu::always_inline]] inline void SplitInversePair(int N, int k, const In& in, T* zr, T* zi, const T* cs,
                                                    const T* sn) {
  V yrLo, yiLo, yrHi, yiHi, c, sv;
  in.template Up<V>(k, yrLo, yiLo);
  in.template Down<V>(N - k, yrHi, yiHi);
  LoadUp(c, cs + k), LoadUp(sv, sn + k);
  const V er = T(0.5) * (yrLo + yrHi), ei = T(0.5) * (yiLo - yiHi);
  const V pr = T(0.5) * (yrLo - yrHi), pi = T(0.5) * (yiLo + yiHi);
  // o = conj(W^k) p
  const V orr = c * pr + sv * pi, oi = c * pi - sv * pr;
  // Z(k) = e + i o, Z(N-k) = conj(e) + i conj(o); both stored conjugated so that the forward passes run the
  // transform backwards.
  StoreUp<V>(zr + k, er - oi), StoreUp<V>(zi + k, -(ei + orr));
  StoreDown<V>(zr + N - k, er + oi), StoreDown<V>(zi + N - k, ei - orr);
}

// The inverse's split step from the half spectrum (bin 0 left to the caller) to z, whole vectors of bins below N/2
// and their partners first; bin N/2 last, its own partner, so its second value stands.
template <typename T, typename In>
inline void SplitInverse(int N, const In& in, T* zr, T* zi, const T* cs, const T* sn) {
  using V = TSplitLanes<T>;
  constexpr int kLanes = sizeof(V) / sizeof(T);
  int k = 1;
  for (; k + kLanes <= N / 2; k += kLanes) SplitInversePair<V, T>(N, k, in, zr, zi, cs, sn);
  for (; k <= N / 2; ++k) SplitInversePair<T, T>(N, k, in, zr, zi, cs, sn);
}

// The inverse's samples: 2j and 2j + 1 are the real part and the negated imaginary part of z(j). Only those from
// sample 2·first on are written, out[0] holding sample 2·first.
template <typename T>
struct CSamplesOut {
  T* out;
  int first;

  template <typename V>
  [[gnu::always_inline]] void Store(int j, const V& r, const V& i) const {
    constexpr int kLanes = sizeof(V) / sizeof(T);
    if (j >= first) {
      CPackedOut<T>{out + 2 * (j - first)}.template Up<V>(0, r, -i);
    } else if (j + kLanes > first) {
      T rs[kLanes], is[kLanes];
      std::memcpy(rs, &r, sizeof r), std::memcpy(is, &i, sizeof i);
      for (int l = first - j; l < kLanes; ++l) out[2 * (j + l - first)] = rs[l], out[2 * (j + l - first) + 1] = -is[l];
    }
  }
};

// The last complex pass (twiddle-free, radix-4 where N is a power of four, else radix-2) storing the samples.
template <typename T, typename Out>
inline void LastPassToSamples(int N, int stride, const T* x, const Out& out) {
  using V = TSplitLanes<T>;
  constexpr int kLanes = sizeof(V) / sizeof(T);
  const T* xr = x;
  const T* xi = x + stride;
  int q = 0;
  if ((N & 0x55555555) != 0) {
    const int s = N / 4;
    if (out.first >= 2 * s) {
      // The second half of the samples only (the convolution's tails): the butterflies' last two outputs.
      for (; q + kLanes <= s; q += kLanes) {
        V zr[2], zi[2];
        UpperButterfly<V, T>(xr + q, xi + q, s, zr, zi);
        out.template Store<V>(q + 2 * s, zr[0], zi[0]);
        out.template Store<V>(q + 3 * s, zr[1], zi[1]);
      }
      for (; q < s; ++q) {
        T zr[2], zi[2];
        UpperButterfly<T, T>(xr + q, xi + q, s, zr, zi);
        out.template Store<T>(q + 2 * s, zr[0], zi[0]);
        out.template Store<T>(q + 3 * s, zr[1], zi[1]);
      }
      return;
    }
    for (; q + kLanes <= s; q += kLanes) {
      V zr[4], zi[4];
      LastButterfly<V, T, false>(xr + q, xi + q, s, zr, zi);
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) out.template Store<V>(q + k * s, zr[k], zi[k]);
    }
    for (; q < s; ++q) {
      T zr[4], zi[4];
      LastButterfly<T, T, false>(xr + q, xi + q, s, zr, zi);
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) out.template Store<T>(q + k * s, zr[k], zi[k]);
    }
    return;
  }
  const int s = N / 2;
  for (; q + kLanes <= s; q += kLanes) {
    V ar, br, ai, bi;
    LoadUp(ar, xr + q), LoadUp(br, xr + q + s), LoadUp(ai, xi + q), LoadUp(bi, xi + q + s);
    out.template Store<V>(q, ar + br, ai + bi);
    out.template Store<V>(q + s, ar - br, ai - bi);
  }
  for (; q < s; ++q) {
    out.template Store<T>(q, xr[q] + xr[q + s], xi[q] + xi[q + s]);
    out.template Store<T>(q + s, xr[q] - xr[q + s], xi[q] - xi[q + s]);
  }
}

// Whether the last pass runs fused with the split step (forward), and the inverse reads the spectrum in place
// into its split step and writes the samples from its last pass: for doubles where the vector registers hold the
// lanes. With SSE2 alone, and for floats, the vectoriser's separate full-width loops run faster.
template <typename T>
constexpr bool FusesLastPass() {
#if defined(__AVX2__)
  return std::is_same_v<T, double>;
#else
  return false;
#endif
}

// The passes read the samples in place as complex pairs and the split result lands in the buffer they leave
// free, from where it is packed: its re[0] = R(0) and im[0] = R(n/2) are the layout's a[0] and a[1]. So the
// packed transform is the split one to the bit.
template <typename T>
inline void ForwardTransform(int n, T* a, const int*, T* w) {
  const RealFFTLayout layout(n);
  const int N = layout.complexCount;
  const int S = layout.scratchStride;
  T* const buf = w + layout.scratchOffset;
  bool keepLast = FusesLastPass<T>() && N >= 8;
  const T* z = ComplexPasses<T, T>(buf, layout, w, a, &keepLast);
  const T* cs = w + layout.splitOffset;
  if (keepLast) {
    // The samples were all read by the first pass: the bins go straight to their packed places.
    FusedLastPassAndSplit(N, S, z, CPackedOut<T>{a}, cs, cs + N / 2 + 1);
    return;
  }
  T* y = z == buf ? buf + 2 * S : buf;
  y[0] = z[0] + z[S];
  y[S] = z[0] - z[S];
  SplitForward(N, z, z + S, z + N - 1, z + S + N - 1, y, y + S, y + N - 1, y + S + N - 1, cs, cs + N / 2 + 1);
  Interleave(N, y, y + S, a, T(1));
}

// The split step reads the packed spectrum in place, and the last pass writes the samples over it.
template <typename T>
inline void InverseTransform(int n, T* a, const int*, T* w) {
  const RealFFTLayout layout(n);
  const int N = layout.complexCount;
  const int S = layout.scratchStride;
  T* const buf = w + layout.scratchOffset;
  const T* cs = w + layout.splitOffset;
  bool keepLast = FusesLastPass<T>();
  if (keepLast) {
    // The split step reads the packed spectrum in place, and the last pass writes the samples over it.
    SplitInverse(N, CPackedIn<T>{a}, buf, buf + S, cs, cs + N / 2 + 1);
  } else {
    T* y = buf + 2 * S;
    Deinterleave(N, a, y, y + S, T(1));
    SplitInverseArrays(N, y, y + S, y + N - 1, y + S + N - 1, buf, buf + S, buf + N - 1, buf + S + N - 1, cs,
                       cs + N / 2 + 1);
  }
  buf[0] = T(0.5) * (a[0] + a[1]);
  buf[S] = -T(0.5) * (a[0] - a[1]);
  const T* z = ComplexPasses<T, T>(buf, layout, w, nullptr, &keepLast);
  if (keepLast)
    LastPassToSamples(N, S, z, CSamplesOut<T>{a, 0});
  else
    Interleave(N, z, z + S, a, T(-1));
}

// The forward transform with the half spectrum left split: re[k], im[k] as the packed layout's pairs, so
// re[0] = R(0) and im[0] = R(n/2). Saves the interleaving of both ends for callers that work split.
// `tables` the tables part of a work array, `buf` its scratch (four runs of the scratch stride). Null re and im take
// the run pair the passes leave free (im one scratch stride after re); returns re.
template <typename T, typename S>
inline T* ForwardSplitCore(int n, const S* a, T* re, T* im, const T* tables, T* buf, const T* window) {
  const RealFFTLayout layout(n);
  const int N = layout.complexCount;
  bool keepLast = FusesLastPass<T>() && N >= 8;
  const T* z = ComplexPasses<T, S>(buf, layout, tables, a, &keepLast, window);
  const T* cs = tables + layout.splitOffset;
  const int stride = layout.scratchStride;
  if (re == nullptr) {
    re = z == buf ? buf + 2 * stride : buf;
    im = re + stride;
  }
  if (keepLast) {
    FusedLastPassAndSplit(N, stride, z, CSplitOut<T>{re, im}, cs, cs + N / 2 + 1);
    return re;
  }
  re[0] = z[0] + z[stride];
  im[0] = z[0] - z[stride];
  SplitForward(N, z, z + stride, z + N - 1, z + stride + N - 1, re, im, re + N - 1, im + N - 1, cs, cs + N / 2 + 1);
  return re;
}

template <typename T>
inline void ForwardSplitTransform(int n, const T* a, T* re, T* im, T* w) {
  ForwardSplitCore<T, T>(n, a, re, im, w, w + RealFFTLayout(n).scratchOffset, nullptr);
}

// The split forward transform of samples[j]·window[j], the product taken in double as the first pass reads it.
inline void ForwardSplitWindowedTransform(int n, const float* samples, const double* window, double* re, double* im,
                                          double* w) {
  ForwardSplitCore<double, float>(n, samples, re, im, w, w + RealFFTLayout(n).scratchOffset, window);
}

// The same with the tables apart from the scratch, the half spectrum left in the scratch run pair the passes leave
// free: returns re, and im lies one scratch stride further on.
inline const double* ForwardSplitWindowedInScratch(int n, const float* samples, const double* window,
                                                   const double* tables, double* scratch) {
  return ForwardSplitCore<double, float>(n, samples, nullptr, nullptr, tables, scratch, window);
}

// The inverse from a split half spectrum, writing only samples [from, n) (from even) to out[0, n - from).
template <typename T>
inline void InverseSplitTransform(int n, const T* re, const T* im, T* out, int from, T* w) {
  const RealFFTLayout layout(n);
  const int N = layout.complexCount;
  const int S = layout.scratchStride;
  T* const buf = w + layout.scratchOffset;
  const T* cs = w + layout.splitOffset;
  buf[0] = T(0.5) * (re[0] + im[0]);
  buf[S] = -T(0.5) * (re[0] - im[0]);
  // The second half alone (the convolution's tails) skips half the last pass when that writes the samples.
  bool keepLast = FusesLastPass<T>() || 2 * from >= n;
  if (FusesLastPass<T>())
    SplitInverse(N, CSplitIn<T>{re, im}, buf, buf + S, cs, cs + N / 2 + 1);
  else
    SplitInverseArrays(N, re, im, re + N - 1, im + N - 1, buf, buf + S, buf + N - 1, buf + S + N - 1, cs,
                       cs + N / 2 + 1);
  const T* z = ComplexPasses<T, T>(buf, layout, w, nullptr, &keepLast);
  const int first = from / 2;
  if (keepLast)
    LastPassToSamples(N, S, z, CSamplesOut<T>{out, first});
  else
    Interleave(N - first, z + first, z + S + first, out, T(-1));
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm

// Convolution kernels built once per instruction set; dsp/simd/SimdKernels.h picks the set to run.
//
// Direct convolution, one contract for every kernel:
//   y[r] = sum_{j < L} h[j] * x[r + L - 1 - j]   for r < count,
// where x holds count + L - 1 input samples, oldest first. The kernels differ only in rounding:
// - portable: any L >= 1; plain C++ the compiler vectorises for the baseline instruction set.
// - AVX2/FMA: L a multiple of 16 (every partitioned head and every equalizer kernel from 16 taps up);
//   other lengths fall back to the portable kernel.
//
// Sum of spectrum products over split complex arrays, for the partitioned convolution: spectrum p of x
// has its real parts at x[p], imaginary parts at x[p] + count; of h at h + 2 count p and count further on;
//   sumR[k] + i sumI[k] = sum_{p < pairs} x_p[k] h_p[k]   for 0 < k < count,
// while bin 0 holds two real values (a real transform's DC and Nyquist bins), multiplied apart:
//   sumR[0] = sum_p re x_p[0] re h_p[0],  sumI[0] = sum_p im x_p[0] im h_p[0].
// The three-part form sums the same with three real products per complex one rather than four, for kernel sets that
// add faster than they multiply-add: spectrum p of x holds re and im as above, of h three parts, re, re + im and
// im - re (at h + 3 count p, + count, + 2 count), but for bin 0, whose third part holds im h_p[0]:
//   sumR[k] = sum_p re h (re x + im x) - sum_p (re h + im h) im x,
//   sumI[k] = sum_p re h (re x + im x) + sum_p (im h - re h) re x.
#pragma once

namespace Orvel::Audio::DSP::Algorithm {

// "Bit for bit" below holds for finite data: which of several NaNs a sum keeps is the compiler's choice.
using DirectConvolveFn = void (*)(const float* x, const float* h, int L, float* y, int count);
using SpectrumProductsFn = void (*)(int count, int pairs, const float* const* x, const float* h, float* sumR,
                                    float* sumI);
// The direct convolution, then y[r] = (y[r] + add[r]) * gain (add null: y[r] * gain) in the same pass.
using ConvolveAddScaleFn = void (*)(const float* x, const float* h, int L, float* y, int count, const float* add,
                                    float gain);
// The spectrum product sum for count 64 straight into the unscaled inverse real transform of length 128
// (dsp/fft/RealFFT.h, split layout), writing its samples 64 ... 127 to out: one sub-block's tail of the
// partitioned convolution without the sums leaving the registers.
using TailInverse128Fn = void (*)(int pairs, const float* const* x, const float* h, float* out);
// The same for two channels against one kernel, bit for bit as two calls of the single form.
using TailInverse128PairFn = void (*)(int pairs, const float* const* x0, const float* const* x1, const float* h,
                                      float* out0, float* out1);
// A channel's frame spectra (of 2 count floats each) from the newest back: `untilWrap` of them one after
// the other from `newest` on, the rest from `start` on.
struct CFrameRing {
  const float* newest;
  int untilWrap;
  const float* start;
};
using SpectrumRingProductsFn = void (*)(int count, int pairs, const CFrameRing& x, const float* h, float* sumR,
                                        float* sumI);
// Two channels against a kernel each, bit for bit as two calls of the single form, whichever way it walks the data
// (`backwards`).
using TailInverse128TwoFn = void (*)(int pairs, const CFrameRing& x0, const float* h0, const CFrameRing& x1,
                                     const float* h1, float* out0, float* out1, bool backwards);
// One channel from its ring, bit for bit as TailInverse128Fn followed, for a gain other than 1, by out[t] *= gain,
// whichever way it walks the data (`backwards`).
using TailInverse128RingFn = void (*)(int pairs, const CFrameRing& x, const float* h, float* out, float gain,
                                      bool backwards);
// Two channels against one kernel from their rings, bit for bit as two calls of TailInverse128Fn followed, for a gain
// other than 1, by out[t] *= gain, whichever way it walks the data (`backwards`).
using TailInverse128PairRingFn = void (*)(int pairs, const CFrameRing& x0, const CFrameRing& x1, const float* h,
                                          float* out0, float* out1, float gain, bool backwards);
// Two whole sub-blocks of one channel: frames from the ring's newest back for `later`, from the one before for
// `earlier` (pairs + 1 frames in all), bit for bit as TailInverse128PairRingFn over those two rings.
using TailInverse128TwoBlocksRingFn = void (*)(int pairs, const CFrameRing& x, const float* h, float* earlier,
                                               float* later, float gain, bool backwards);
// TailInverse128RingFn that also keeps, in `ahead` (kTailAheadFloats, 32-byte aligned), the next sub-block's sums over
// all its pairs but its own frame's; TailInverse128FromAheadFn adds that frame (x, against the kernel's first partition
// h) and gives the bits TailInverse128RingFn would.
constexpr int kTailAheadFloats = 256;
using TailInverse128AheadRingFn = void (*)(int pairs, const CFrameRing& x, const float* h, float* out, float gain,
                                           bool backwards, float* ahead);
using TailInverse128FromAheadFn = void (*)(const float* x, const float* h, const float* ahead, float* out, float gain);

void ConvolveDirectPortable(const float* x, const float* h, int L, float* y, int count);
void SumSpectrumProductsPortable(int count, int pairs, const float* const* x, const float* h, float* sumR, float* sumI);
// The three-part form.
void SumSpectrumProducts3Portable(int count, int pairs, const float* const* x, const float* h, float* sumR,
                                  float* sumI);
// The three-part form with its frames, 3 count floats each, in a ring: the same bits.
void SumSpectrumRingProducts3Portable(int count, int pairs, const CFrameRing& x, const float* h, float* sumR,
                                      float* sumI);
#if defined(__SSE2__)
// The ring form that also keeps, in `ahead` (3 count + 2 floats), the next sub-block's sums over all its pairs but its
// own frame's; the FromAhead form adds that frame (x, against the kernel's first partition h) and gives the bits the
// ring form would. count a multiple of 8. Every three-part sum takes its pairs from the last to the first.
void SumSpectrumRingProducts3AheadPortable(int count, int pairs, const CFrameRing& x, const float* h, float* sumR,
                                           float* sumI, float* ahead);
void SumSpectrumProducts3FromAheadPortable(int count, const float* x, const float* h, const float* ahead, float* sumR,
                                           float* sumI);
#endif

#if defined(__x86_64__) || defined(__i386__)
// Reached only through the kernel table, after the processor was found to run AVX2 and FMA.
void ConvolveDirectAVX2(const float* x, const float* h, int L, float* y, int count);
void SumSpectrumProductsAVX2(int count, int pairs, const float* const* x, const float* h, float* sumR, float* sumI);
void ConvolveAddScaleAVX2(const float* x, const float* h, int L, float* y, int count, const float* add, float gain);
#endif
#if defined(__x86_64__)
// AVX2/FMA, with the 64-bit builds' vector transforms.
void TailInverse128AVX2(int pairs, const float* const* x, const float* h, float* out);
void TailInverse128PairAVX2(int pairs, const float* const* x0, const float* const* x1, const float* h, float* out0,
                            float* out1);
void TailInverse128PairRingAVX2(int pairs, const CFrameRing& x0, const CFrameRing& x1, const float* h, float* out0,
                                float* out1, float gain, bool backwards);
void TailInverse128RingAVX2(int pairs, const CFrameRing& x, const float* h, float* out, float gain, bool backwards);
void TailInverse128TwoBlocksRingAVX2(int pairs, const CFrameRing& x, const float* h, float* earlier, float* later,
                                     float gain, bool backwards);
void TailInverse128AheadRingAVX2(int pairs, const CFrameRing& x, const float* h, float* out, float gain, bool backwards,
                                 float* ahead);
void TailInverse128FromAheadAVX2(const float* x, const float* h, const float* ahead, float* out, float gain);
void TailInverse128TwoAVX2(int pairs, const CFrameRing& x0, const float* h0, const CFrameRing& x1, const float* h1,
                           float* out0, float* out1, bool backwards);
#endif

}  // namespace Orvel::Audio::DSP::Algorithm

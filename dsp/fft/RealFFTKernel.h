// Transform kernels of the real FFT, compiled once per instruction set (RealFFTKernel*.cpp).
// Everything here sits in an unnamed namespace on purpose: each including file gets its own copy built
// with its own target flags, so no inline function is ever shared (and mixed up) between them.
#pragma once

#include "dsp/fft/RealFFTLayout.h"

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// One radix-4 decimation-in-frequency pass over every block of length 4q. The four outputs of each
// butterfly are stored in bit-reversed order (two radix-2 passes fused), so the whole transform ends in
// plain bit-reversed order. Split real/imaginary arrays keep every inner loop contiguous.
template <typename T>
inline void Radix4Pass(T* __restrict re, T* __restrict im, int count, int q, const T* __restrict tw)
{
	const T* __restrict w1r = tw;
	const T* __restrict w1i = tw + q;
	const T* __restrict w2r = tw + 2 * q;
	const T* __restrict w2i = tw + 3 * q;
	const T* __restrict w3r = tw + 4 * q;
	const T* __restrict w3i = tw + 5 * q;
	for (int b = 0; b < count; b += 4 * q) {
		T* __restrict r0 = re + b;
		T* __restrict r1 = r0 + q;
		T* __restrict r2 = r1 + q;
		T* __restrict r3 = r2 + q;
		T* __restrict i0 = im + b;
		T* __restrict i1 = i0 + q;
		T* __restrict i2 = i1 + q;
		T* __restrict i3 = i2 + q;
		for (int j = 0; j < q; ++j) {
			const T sr = r0[j] + r2[j], si = i0[j] + i2[j];
			const T dr = r0[j] - r2[j], di = i0[j] - i2[j];
			const T tr = r1[j] + r3[j], ti = i1[j] + i3[j];
			// (x1 - x3) times +i
			const T ur = i3[j] - i1[j], ui = r1[j] - r3[j];
			const T ar = sr - tr, ai = si - ti;
			const T br = dr + ur, bi = di + ui;
			const T cr = dr - ur, ci = di - ui;
			r0[j] = sr + tr;
			i0[j] = si + ti;
			r1[j] = ar * w2r[j] - ai * w2i[j];
			i1[j] = ar * w2i[j] + ai * w2r[j];
			r2[j] = br * w1r[j] - bi * w1i[j];
			i2[j] = br * w1i[j] + bi * w1r[j];
			r3[j] = cr * w3r[j] - ci * w3i[j];
			i3[j] = cr * w3i[j] + ci * w3r[j];
		}
	}
}

// The last radix-4 pass (blocks of four, all twiddles 1).
template <typename T>
inline void Radix4LastPass(T* __restrict re, T* __restrict im, int count)
{
	for (int b = 0; b < count; b += 4) {
		const T sr = re[b] + re[b + 2], si = im[b] + im[b + 2];
		const T dr = re[b] - re[b + 2], di = im[b] - im[b + 2];
		const T tr = re[b + 1] + re[b + 3], ti = im[b + 1] + im[b + 3];
		const T ur = im[b + 3] - im[b + 1], ui = re[b + 1] - re[b + 3];
		re[b] = sr + tr;
		im[b] = si + ti;
		re[b + 1] = sr - tr;
		im[b + 1] = si - ti;
		re[b + 2] = dr + ur;
		im[b + 2] = di + ui;
		re[b + 3] = dr - ur;
		im[b + 3] = di - ui;
	}
}

// Radix-2 pass over pairs, for lengths that are odd powers of two.
template <typename T>
inline void Radix2LastPass(T* __restrict re, T* __restrict im, int count)
{
	for (int b = 0; b < count; b += 2) {
		const T r = re[b] - re[b + 1], i = im[b] - im[b + 1];
		re[b] += re[b + 1];
		im[b] += im[b + 1];
		re[b + 1] = r;
		im[b + 1] = i;
	}
}

// Complex transform with the e^(+2πi jk/N) kernel over split arrays; result in bit-reversed order.
template <typename T>
inline void ComplexPasses(T* __restrict re, T* __restrict im, const RealFFTLayout& layout, const T* w)
{
	const int count = layout.complexCount;
	int q = count / 4;
	const T* tw = w + layout.twiddleOffset;
	for (; q >= 2; q /= 4) {
		Radix4Pass(re, im, count, q, tw);
		tw += 6 * q;
	}
	if (q == 1)
		Radix4LastPass(re, im, count);
	else if (count >= 2)
		Radix2LastPass(re, im, count);
}

template <typename T>
inline void ForwardTransform(int n, T* __restrict a, const int* __restrict ip, const T* __restrict w)
{
	const RealFFTLayout layout(n);
	const int N = layout.complexCount;
	T* __restrict re = const_cast<T*>(w) + layout.scratchOffset;
	T* __restrict im = re + N;
	for (int j = 0; j < N; ++j) {
		re[j] = a[2 * j];
		im[j] = a[2 * j + 1];
	}
	ComplexPasses(re, im, layout, w);

	// Untangle the spectra of the even and odd samples from the half-length transform.
	const int* __restrict rev = ip + kRealFFTIpHeader;
	const T* __restrict cs = w + layout.splitOffset;
	const T* __restrict sn = cs + N / 2 + 1;
	a[0] = re[0] + im[0];
	a[1] = re[0] - im[0];
	for (int k = 1; k <= N / 2; ++k) {
		const int p = rev[k], m = rev[N - k];
		const T er = T(0.5) * (re[p] + re[m]), ei = T(0.5) * (im[p] - im[m]);
		const T orr = T(0.5) * (im[p] + im[m]), oi = T(0.5) * (re[m] - re[p]);
		const T pr = cs[k] * orr - sn[k] * oi, pi = cs[k] * oi + sn[k] * orr;
		a[2 * k] = er + pr;
		a[2 * k + 1] = ei + pi;
		a[2 * (N - k)] = er - pr;
		a[2 * (N - k) + 1] = pi - ei;
	}
}

template <typename T>
inline void InverseTransform(int n, T* __restrict a, const int* __restrict ip, const T* __restrict w)
{
	const RealFFTLayout layout(n);
	const int N = layout.complexCount;
	T* __restrict re = const_cast<T*>(w) + layout.scratchOffset;
	T* __restrict im = re + N;
	const T* __restrict cs = w + layout.splitOffset;
	const T* __restrict sn = cs + N / 2 + 1;

	// Rebuild the half-length spectrum, conjugated so that the same forward passes run backwards.
	re[0] = T(0.5) * (a[0] + a[1]);
	im[0] = -T(0.5) * (a[0] - a[1]);
	for (int k = 1; k <= N / 2; ++k) {
		const T yr = a[2 * k], yi = a[2 * k + 1];
		const T mr = a[2 * (N - k)], mi = a[2 * (N - k) + 1];
		const T er = T(0.5) * (yr + mr), ei = T(0.5) * (yi - mi);
		const T pr = T(0.5) * (yr - mr), pi = T(0.5) * (yi + mi);
		// o = conj(W^k) * p
		const T orr = cs[k] * pr + sn[k] * pi, oi = cs[k] * pi - sn[k] * pr;
		// Z(k) = e + i o, Z(N-k) = conj(e) + i conj(o); stored conjugated.
		re[k] = er - oi;
		im[k] = -(ei + orr);
		re[N - k] = er + oi;
		im[N - k] = ei - orr;
	}
	ComplexPasses(re, im, layout, w);

	const int* __restrict rev = ip + kRealFFTIpHeader;
	for (int t = 0; t < N; ++t) {
		a[2 * t] = re[rev[t]];
		a[2 * t + 1] = -im[rev[t]];
	}
}

} // namespace
} // namespace Orvel::Audio::DSP::Algorithm

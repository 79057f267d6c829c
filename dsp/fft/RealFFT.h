// In-place real FFT of power-of-two length to and from a packed half spectrum.
//
// Packed layout for length n: a[0] = R(0), a[1] = R(n/2), a[2k] = R(k), a[2k+1] = I(k) for 0 < k < n/2, with
//   R(k) = sum a_j cos(2 pi j k / n),  I(k) = sum a_j sin(2 pi j k / n)   (note the plus sign on the sine).
// The inverse is unscaled: inverse(forward(x)) == x * n / 2; callers wanting unit gain scale by 2/n.
#pragma once

namespace Orvel::Audio::DSP::Algorithm {

// Sizes the ip and w work arrays need for length n (a power of two >= 2).
int RealFFTIpSize(int n);
int RealFFTWorkSize(int n);

// direction >= 0: samples to packed spectrum; direction < 0: packed spectrum to samples.
// ip and w are the work arrays (at least the sizes above); setting ip[0] = 0 makes the next call rebuild
// the tables, which otherwise are built once per length. Lengths that are not a power of two >= 2 are
// ignored. Allocates nothing.
void RealFFT(int n, int direction, double* a, int* ip, double* w);
void RealFFT(int n, int direction, float* a, int* ip, float* w);

// The same transforms with the half spectrum split in two arrays of n/2: re[k], im[k] are the packed
// layout's a[2k], a[2k+1] (so re[0] = R(0), im[0] = R(n/2)). Same work arrays; nothing may overlap.
void RealFFTSplit(int n, const float* a, float* re, float* im, int* ip, float* w);
void RealFFTSplit(int n, const double* a, double* re, double* im, int* ip, double* w);
// RealFFTSplit of the frame samples[j]·window[j] (taken in double), with the frame never stored.
void RealFFTSplitWindowed(int n, const float* samples, const double* window, double* re, double* im, int* ip,
                          double* w);

// The tables of length n (a power of two >= 2), made once per process by the first caller and read by every one
// after; they live as long as the library. Null for other lengths.
const double* RealFFTSharedTables(int n);
// Copies the shared tables of length n into a work array, as the first transform over it would build them, and marks
// them built: a work array of its own for each user, without the tables computed again.
void RealFFTCopySharedTables(int n, int* ip, double* w);
void RealFFTCopySharedTables(int n, int* ip, float* w);
// Doubles of scratch the form below needs for length n (0 for lengths that are not a power of two >= 2).
int RealFFTScratchSize(int n);
// RealFFTSplitWindowed over shared tables and a scratch of the caller's, the half spectrum left in the scratch:
// returns re, and sets im (n/2 values each). The same bits as the form above. Allocates nothing.
const double* RealFFTSplitWindowed(int n, const float* samples, const double* window, const double* tables,
                                   double* scratch, const double*& im);

}  // namespace Orvel::Audio::DSP::Algorithm

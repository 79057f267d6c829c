// Built with the AVX2 transforms' flags (see dsp/CMakeLists.txt), so that the fused tail rounds as the
// AVX2 set's product sum and inverse transform do; reached only through the kernel table.
#if defined(__x86_64__)
#include "dsp/convolution/DirectConvolution.h"
#include "dsp/convolution/TailInverse128Kernel.h"

namespace Orvel::Audio::DSP::Algorithm {

// The AVX-512 entry point forwards to this same routine, so an edit to TailInverse128 reaches both
// sets.
void TailInverse128AVX2(int pairs, const float* const* x, const float* h, float* out) {
  TailInverse128(pairs, x, h, out);
}

// One kernel h and one pair count serve both inputs; each input has its own frame table and
// output.
void TailInverse128PairAVX2(int pairs, const float* const* x0, const float* const* x1, const float* h, float* out0,
                            float* out1) {
  TailInverse128Pair(pairs, x0, x1, h, out0, out1);
}

// A CFrameRing replaces the pointer table: as the portable sums read it, frame p lies p frames
// past newest until untilWrap, then continues from start.
void TailInverse128PairRingAVX2(int pairs, const CFrameRing& x0, const CFrameRing& x1, const float* h, float* out0,
                                float* out1, float gain, bool backwards) {
  TailInverse128PairRing(pairs, x0, x1, h, out0, out1, gain, backwards);
}

void TailInverse128RingAVX2(int pairs, const CFrameRing& x, const float* h, float* out, float gain, bool backwards) {
  TailInverse128Ring(pairs, x, h, out, gain, backwards);
}

// Unlike the pair forms, each ring brings its own kernel, and no gain is taken.
void TailInverse128TwoAVX2(int pairs, const CFrameRing& x0, const float* h0, const CFrameRing& x1, const float* h1,
                           float* out0, float* out1, bool backwards) {
  TailInverse128Two(pairs, x0, h0, x1, h1, out0, out1, backwards);
}

// Both outputs come from one ring and one kernel; swapping the two pointers would still compile.
void TailInverse128TwoBlocksRingAVX2(int pairs, const CFrameRing& x, const float* h, float* earlier, float* later,
                                     float gain, bool backwards) {
  TailInverse128TwoBlocksRing(pairs, x, h, earlier, later, gain, backwards);
}

// The buffer ahead is writable here and const in TailInverse128FromAheadAVX2, mirroring the
// portable Ahead and FromAhead sums, where the first call must fill it before the second resumes.
void TailInverse128AheadRingAVX2(int pairs, const CFrameRing& x, const float* h, float* out, float gain, bool backwards,
                                 float* ahead) {
  TailInverse128AheadRing(pairs, x, h, out, gain, backwards, ahead);
}

void TailInverse128FromAheadAVX2(const float* x, const float* h, const float* ahead, float* out, float gain) {
  TailInverse128FromAhead(x, h, ahead, out, gain);
}

}  // namespace Orvel::Audio::DSP::Algorithm
#endif

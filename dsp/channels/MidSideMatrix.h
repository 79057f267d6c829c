#pragma once
// The mid/side matrix over a block whose mode stays put: its factors fixed, several samples per step where the
// processor allows, with the same products and sums per sample as one at a time (same bits).

namespace Orvel::Audio::DSP {

// How many samples a step takes: one, four (SSE2) or eight (AVX, when the chosen kernel set is AVX2 or wider).
enum class EMidSideWidth { kOne, kFour, kEight };

// The widest width this processor and the chosen kernel set run.
EMidSideWidth WidestMidSideWidth();

// e0 = (a r + b l) / 2, e1 = (b r - a l) / 2.
void EncodeMidSideSteady(const float* l, const float* r, float* e0, float* e1, int n, float a, float b);
// d1 = (a s0 + b s1) d, d0 = (b s0 - a s1) d. d0 and d1 may be s0 and s1 themselves (in place); every sample
// is read before its own index is written.
void DecodeMidSideSteady(const float* s0, const float* s1, float* d0, float* d1, int n, float a, float b, float d);

// The same at a given width (one no wider than WidestMidSideWidth()): lets tests hold each against the others.
void EncodeMidSideSteady(const float* l, const float* r, float* e0, float* e1, int n, float a, float b,
                         EMidSideWidth width);
void DecodeMidSideSteady(const float* s0, const float* s1, float* d0, float* d1, int n, float a, float b, float d,
                         EMidSideWidth width);

}  // namespace Orvel::Audio::DSP

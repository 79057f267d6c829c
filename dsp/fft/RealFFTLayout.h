// Where the real FFT keeps its tables and scratch inside the caller-owned work arrays.
#pragma once

namespace Orvel::Audio::DSP::Algorithm {

// ip[0]: length the tables were built for (0: none yet); ip[1]: reserved.
inline constexpr int kRealFFTIpHeader = 2;

// Offsets (in elements of the w array) for a real transform of length n, a power of two >= 2.
// w holds, in order: the split-step cosines and sines (N/2 + 1 each, N = n/2), the twiddles of every
// radix-4 pass (six runs of m per pass), and two split buffers of the complex transform (real parts, then
// imaginary parts, each N long and a stride apart).
struct RealFFTLayout {
  explicit constexpr RealFFTLayout(int n) : complexCount(n / 2) {
    const int N = complexCount;
    splitOffset = 0;
    twiddleOffset = RoundUp(2 * (N / 2 + 1));
    int twiddles = 0;
    for (int m = N / 4; m >= 2; m /= 4) twiddles += 6 * m;
    scratchOffset = twiddleOffset + RoundUp(twiddles);
    // Real and imaginary parts, and the two buffers, a few cache lines off a power of two apart: streams whose
    // addresses differ by a multiple of 4 KiB share cache sets and falsely wait on each other's stores.
    scratchStride = RoundUp(N) + kScratchPad;
    wSize = scratchOffset + 4 * scratchStride;
    ipSize = kRealFFTIpHeader;
  }

  static constexpr int kScratchPad = 16;

  // Keeps every run on a 64-byte boundary relative to the start of w.
  static constexpr int RoundUp(int count) { return (count + 15) & ~15; }

  int complexCount;
  int splitOffset = 0;
  int twiddleOffset = 0;
  int scratchOffset = 0;
  int scratchStride = 0;  // from a scratch buffer's real parts to its imaginary parts, and half the way to the next
  int wSize = 0;
  int ipSize = 0;
};

}  // namespace Orvel::Audio::DSP::Algorithm

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/convolution/DirectConvolution.h"
#include "dsp/fft/RealFFT.h"
#include "dsp/fft/TFFT.h"
#include "dsp/simd/SimdKernels.h"
#include "tests/equalizer/TovraEQTestUtil.h"

using namespace Orvel::Audio::DSP::Algorithm;

namespace {

struct Kernel {
  const char* name;
  DirectConvolveFn fn;
};

std::vector<Kernel> Kernels() {
  std::vector<Kernel> kernels;
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) kernels.push_back({set->name, set->convolve});
  return kernels;
}

TEST(TovraEQConvolution, EveryKernelMatchesADoubleReference) {
  const int lengths[] = {2, 4, 8, 16, 24, 32, 64, 128, 256, 1024};
  const int counts[] = {1, 2, 3, 4, 5, 7, 17, 63, 64, 257};
  for (const Kernel& kernel : Kernels()) {
    for (int L : lengths) {
      for (int count : counts) {
        // Offsets of 1 to 3 floats put every buffer off any vector alignment.
        const int shift = (L + count) % 4;
        std::vector<float> xs = TovraEQTest::Noise(count + L - 1 + 4, L * 31 + count);
        std::vector<float> hs = TovraEQTest::Noise(L + 4, L + 7 * count);
        std::vector<float> ys(count + 4, 12345.0f);
        const float* x = xs.data() + shift;
        const float* h = hs.data() + (shift + 1) % 4;
        float* y = ys.data() + (shift + 3) % 4;
        kernel.fn(x, h, L, y, count);
        for (int r = 0; r < count; ++r) {
          double ref = 0.0, scale = 0.0;
          for (int j = 0; j < L; ++j) {
            ref += double(h[j]) * x[r + L - 1 - j];
            scale += std::abs(double(h[j]) * x[r + L - 1 - j]);
          }
          ASSERT_NEAR(y[r], ref, 1e-5 * scale) << kernel.name << " L " << L << " count " << count << " r " << r;
        }
        // Nothing written past the outputs asked for.
        for (float* p = y + count; p < ys.data() + ys.size(); ++p) ASSERT_EQ(*p, 12345.0f) << kernel.name;
      }
    }
  }
}

// The portable kernel sums each output's taps in order, multiply then add, whichever run it falls in: the
// bits of the plain loop, so the vector runs and the leftover samples agree.
TEST(TovraEQConvolution, PortableKernelGivesThePlainLoopsBits) {
  for (int L : {2, 16, 64, 256}) {
    for (int count : {1, 5, 16, 33, 64, 100}) {
      std::vector<float> x = TovraEQTest::Noise(count + L - 1, L + count);
      std::vector<float> h = TovraEQTest::Noise(L, 3 * L + count);
      std::vector<float> y(count);
      ConvolveDirectPortable(x.data(), h.data(), L, y.data(), count);
      for (int r = 0; r < count; ++r) {
        float acc = 0.0f;
        for (int j = 0; j < L; ++j) {
          const float product = h[j] * x[r + L - 1 - j];
          acc += product;
        }
        ASSERT_EQ(y[r], acc) << "L " << L << " count " << count << " r " << r;
      }
    }
  }
}

// The fused form gives the bits of the set's own kernel followed by the add and the scaling.
TEST(TovraEQConvolution, EveryFusedAddAndScaleGivesTheKernelsBits) {
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    if (!set->convolveAddScale) continue;
    for (int L : {16, 64, 128, 256}) {
      for (int count : {5, 40, 64, 100, 130}) {
        for (bool add : {false, true}) {
          const float gain = add ? 0.7f : 1.3f;
          const std::vector<float> x = TovraEQTest::Noise(count + L - 1, L + count);
          const std::vector<float> h = TovraEQTest::Noise(L, 3 * L + count);
          const std::vector<float> tail = TovraEQTest::Noise(count, 5 * count);
          std::vector<float> expected(count), got(count + 1, 12345.0f);
          set->convolve(x.data(), h.data(), L, expected.data(), count);
          for (int r = 0; r < count; ++r) expected[r] = (add ? expected[r] + tail[r] : expected[r]) * gain;
          set->convolveAddScale(x.data(), h.data(), L, got.data(), count, add ? tail.data() : nullptr, gain);
          for (int r = 0; r < count; ++r)
            ASSERT_EQ(got[r], expected[r]) << set->name << " L " << L << " count " << count << " r " << r;
          EXPECT_EQ(got[count], 12345.0f) << set->name;
        }
      }
    }
  }
}

// The spectrum products of every kernel set against double sums: complex products in bins 1 and up,
// and bin 0's two real ones (DC with DC, Nyquist with Nyquist). Sets with the three-part form get the same spectra
// in its layout, also one float off alignment.
TEST(TovraEQConvolution, EverySpectrumProductSumMatchesADoubleReference) {
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    for (int form = 0; form < (set->spectrumProducts3 ? 3 : 1); ++form) {
      const int parts = form == 0 ? 2 : 3;
      const int offset = form == 2 ? 1 : 0;
      for (int count : {8, 12, 24, 64}) {
        for (int pairs : {1, 3, 15}) {
          std::vector<std::vector<float>> xs;
          std::vector<const float*> x;
          for (int p = 0; p < pairs; ++p) xs.push_back(TovraEQTest::Noise(2 * count, 100 + p));
          const std::vector<float> h = TovraEQTest::Noise(2 * count * pairs, 7);
          // The three-part layout of h: re, re + im, im - re, with bin 0's Nyquist third; x as it is.
          std::vector<std::vector<float>> xs3;
          std::vector<float> h3(offset + 3 * count * pairs);
          for (int p = 0; p < pairs; ++p) {
            std::vector<float> x3(offset + 2 * count);
            float* hp = h3.data() + offset + 3 * count * p;
            for (int bin = 0; bin < count; ++bin) {
              const float xr = xs[p][bin], xi = xs[p][count + bin];
              x3[offset + bin] = xr, x3[offset + count + bin] = xi;
              const float hr = h[2 * count * p + bin], hi = h[2 * count * p + count + bin];
              hp[bin] = hr, hp[count + bin] = hr + hi, hp[2 * count + bin] = bin == 0 ? hi : hi - hr;
            }
            xs3.push_back(x3);
          }
          for (int p = 0; p < pairs; ++p) x.push_back(parts == 2 ? xs[p].data() : xs3[p].data() + offset);
          std::vector<float> sumR(count, 12345.0f), sumI(count, 12345.0f);
          if (parts == 2)
            set->spectrumProducts(count, pairs, x.data(), h.data(), sumR.data(), sumI.data());
          else
            set->spectrumProducts3(count, pairs, x.data(), h3.data() + offset, sumR.data(), sumI.data());
          for (int bin = 0; bin < count; ++bin) {
            double re = 0.0, im = 0.0;
            for (int p = 0; p < pairs; ++p) {
              const double xr = xs[p][bin], xi = xs[p][count + bin];
              const double hr = h[2 * count * p + bin], hi = h[2 * count * p + count + bin];
              re += bin == 0 ? xr * hr : xr * hr - xi * hi;
              im += bin == 0 ? xi * hi : xr * hi + xi * hr;
            }
            const double bound = 1e-6 * (2 * pairs + 1);
            ASSERT_NEAR(sumR[bin], re, bound) << set->name << " parts " << parts << " offset " << offset << " count "
                                              << count << " pairs " << pairs << " bin " << bin;
            ASSERT_NEAR(sumI[bin], im, bound) << set->name << " parts " << parts << " offset " << offset << " count "
                                              << count << " pairs " << pairs << " bin " << bin;
          }
        }
      }
    }
  }
}

// The three-part sums with the frames in a ring give the table form's bits, wherever the newest frame stands (the
// run before the wrap empty, partial or whole), aligned and one float off.
TEST(TovraEQConvolution, RingProductSumsEqualTheTableForm) {
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    if (!set->spectrumRingProducts3) continue;
    for (int offset : {0, 1}) {
      for (int count : {8, 12, 64}) {
        for (int pairs : {1, 8, 15}) {
          const int slots = pairs + 1;
          const std::vector<float> frames = TovraEQTest::Noise(offset + 2 * count * slots, 11);
          const std::vector<float> h = TovraEQTest::Noise(offset + 3 * count * pairs, 12);
          for (int newest : {0, 1, slots - 1}) {
            const float* base = frames.data() + offset;
            std::vector<const float*> x;
            for (int p = 0; p < pairs; ++p) x.push_back(base + 2L * count * ((newest + p) % slots));
            std::vector<float> wantR(count), wantI(count), gotR(count, 1e9f), gotI(count, 1e9f);
            set->spectrumProducts3(count, pairs, x.data(), h.data() + offset, wantR.data(), wantI.data());
            const CFrameRing ring{base + 2L * count * newest, slots - newest, base};
            set->spectrumRingProducts3(count, pairs, ring, h.data() + offset, gotR.data(), gotI.data());
            for (int bin = 0; bin < count; ++bin) {
              ASSERT_EQ(gotR[bin], wantR[bin])
                  << set->name << " " << offset << " " << count << " " << pairs << " " << newest << " " << bin;
              ASSERT_EQ(gotI[bin], wantI[bin])
                  << set->name << " " << offset << " " << count << " " << pairs << " " << newest << " " << bin;
            }
          }
        }
      }
    }
  }
}

// A set's fused tail (product sum straight into the inverse transform) against the generic product sum
// and inverse transform of the same spectra.
TEST(TovraEQConvolution, EveryFusedTailMatchesProductsThenInverse) {
  constexpr int kBins = 64;
  TFFT<float> fft;
  fft.SetCount(2 * kBins);
  std::vector<float> scratch(2 * kBins, 0.0f);
  RealFFT(2 * kBins, 1, scratch.data(), fft.GetIpTable(), fft.GetWorkTable());  // builds the tables
  const CSimdKernels& generic = *SupportedSimdKernels(0);
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    if (!set->tailInverse128) continue;
    for (int pairs : {1, 3, 15}) {
      std::vector<std::vector<float>> xs;
      std::vector<const float*> x;
      for (int p = 0; p < pairs; ++p) xs.push_back(TovraEQTest::Noise(2 * kBins, 300 + p));
      for (const auto& spectrum : xs) x.push_back(spectrum.data());
      const std::vector<float> h = TovraEQTest::Noise(2 * kBins * pairs, 11);
      std::vector<float> sumR(kBins), sumI(kBins), expected(kBins), got(kBins + 1, 12345.0f);
      generic.spectrumProducts(kBins, pairs, x.data(), h.data(), sumR.data(), sumI.data());
      generic.fft->inverseSplitFloat(2 * kBins, sumR.data(), sumI.data(), expected.data(), kBins, fft.GetWorkTable());
      set->tailInverse128(pairs, x.data(), h.data(), got.data());
      double largest = 0.0;
      for (float v : expected) largest = std::max(largest, static_cast<double>(std::abs(v)));
      for (int i = 0; i < kBins; ++i)
        ASSERT_NEAR(got[i], expected[i], 1e-5 * largest) << set->name << " pairs " << pairs << " sample " << i;
      EXPECT_EQ(got[kBins], 12345.0f) << set->name;  // nothing written past the tail
      if (!set->tailInverse128Pair) continue;
      // The two-channel form: the same bits as the single one for each channel, the kernel shared.
      std::vector<std::vector<float>> otherXs;
      std::vector<const float*> other;
      for (int p = 0; p < pairs; ++p) otherXs.push_back(TovraEQTest::Noise(2 * kBins, 700 + p));
      for (const auto& spectrum : otherXs) other.push_back(spectrum.data());
      std::vector<float> otherAlone(kBins);
      set->tailInverse128(pairs, other.data(), h.data(), otherAlone.data());
      std::vector<float> first(kBins + 1, 12345.0f), second(kBins + 1, 12345.0f);
      set->tailInverse128Pair(pairs, x.data(), other.data(), h.data(), first.data(), second.data());
      for (int i = 0; i < kBins; ++i) {
        ASSERT_EQ(first[i], got[i]) << set->name << " pairs " << pairs << " sample " << i;
        ASSERT_EQ(second[i], otherAlone[i]) << set->name << " pairs " << pairs << " sample " << i;
      }
      EXPECT_EQ(first[kBins], 12345.0f) << set->name;
      EXPECT_EQ(second[kBins], 12345.0f) << set->name;
    }
  }
}

#if defined(__SSE2__)
// The three-part sums kept ahead and finished with the next frame give the bits of the ring form, wherever the ring
// wraps and whether the spectra sit on the vector grid or not; so do the whole sums of the walk that kept them.
TEST(TovraEQConvolution, ThreePartSumsKeptAheadEqualTheRingForm) {
  constexpr int kBins = 64;
  constexpr long kFrame = 2 * kBins;
  const int slots = 16;
  for (int offset : {0, 1}) {
    for (const int pairs : {1, 8, 16}) {
      const std::vector<float> hs = TovraEQTest::Noise(3 * kBins * pairs + offset, 43);
      const float* h = hs.data() + offset;
      for (const int newest : {0, 3, slots - 1}) {
        std::vector<float> frames = TovraEQTest::Noise(kFrame * slots + offset, 41);
        float* base = frames.data() + offset;
        std::vector<float> ahead(3 * kBins + 2), wantR(kBins), wantI(kBins), gotR(kBins), gotI(kBins);
        const CFrameRing now{base + kFrame * newest, slots - newest, base};
        SumSpectrumRingProducts3AheadPortable(kBins, pairs, now, h, gotR.data(), gotI.data(), ahead.data());
        SumSpectrumRingProducts3Portable(kBins, pairs, now, h, wantR.data(), wantI.data());
        ASSERT_EQ(gotR, wantR) << offset << " " << pairs << " " << newest;
        ASSERT_EQ(gotI, wantI) << offset << " " << pairs << " " << newest;
        const int next = newest == 0 ? slots - 1 : newest - 1;
        const std::vector<float> fresh = TovraEQTest::Noise(kFrame, 42);
        std::copy(fresh.begin(), fresh.end(), base + kFrame * next);
        const CFrameRing then{base + kFrame * next, slots - next, base};
        SumSpectrumRingProducts3Portable(kBins, pairs, then, h, wantR.data(), wantI.data());
        SumSpectrumProducts3FromAheadPortable(kBins, then.newest, h, ahead.data(), gotR.data(), gotI.data());
        ASSERT_EQ(gotR, wantR) << offset << " " << pairs << " " << newest;
        ASSERT_EQ(gotI, wantI) << offset << " " << pairs << " " << newest;
      }
    }
  }
}
#endif

#if defined(__x86_64__)
// The two-channel tail from rings of frames gives the bits of the one from tables of frames, then a multiplication by
// the gain unless it is 1: wherever each ring wraps (the two apart too), walked either way; so does the one-channel
// tail from a ring, and the two-sub-block tail of one ring (a frame loaded once for both).
TEST(TovraEQConvolution, RingPairTailEqualsTheTableForm) {
  const CSimdKernels* avx2 = nullptr;
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k)
    if (set->tailInverse128Pair == &TailInverse128PairAVX2) avx2 = set;
  if (!avx2) GTEST_SKIP() << "no AVX2";
  constexpr int kBins = 64;
  constexpr long kFrame = 2 * kBins;
  const int pairs = 15, slots = pairs + 1;
  const std::vector<float> frames0 = TovraEQTest::Noise(kFrame * slots, 21);
  const std::vector<float> frames1 = TovraEQTest::Noise(kFrame * slots, 22);
  const std::vector<float> h = TovraEQTest::Noise(kFrame * pairs, 23);
  const auto table = [&](const std::vector<float>& frames, int newest) {
    std::vector<const float*> x;
    for (int p = 0; p < pairs; ++p) x.push_back(frames.data() + kFrame * ((newest + p) % slots));
    return x;
  };
  const auto ring = [&](const std::vector<float>& frames, int newest) {
    return CFrameRing{frames.data() + kFrame * newest, slots - newest, frames.data()};
  };
  for (const auto& [newest0, newest1] : {std::pair{0, 0}, {1, 1}, {slots - 1, slots - 1}, {3, 9}, {12, 2}}) {
    for (float gain : {1.0f, 0.6f}) {
      for (bool backwards : {false, true}) {
        std::vector<float> want0(kBins), want1(kBins), got0(kBins + 1, 12345.0f), got1(kBins + 1, 12345.0f);
        avx2->tailInverse128Pair(pairs, table(frames0, newest0).data(), table(frames1, newest1).data(), h.data(),
                                 want0.data(), want1.data());
        TailInverse128PairRingAVX2(pairs, ring(frames0, newest0), ring(frames1, newest1), h.data(), got0.data(),
                                   got1.data(), gain, backwards);
        for (int i = 0; i < kBins; ++i) {
          const float w0 = gain == 1.0f ? want0[i] : want0[i] * gain;
          const float w1 = gain == 1.0f ? want1[i] : want1[i] * gain;
          ASSERT_EQ(got0[i], w0) << newest0 << " " << newest1 << " " << gain << " " << backwards << " " << i;
          ASSERT_EQ(got1[i], w1) << newest0 << " " << newest1 << " " << gain << " " << backwards << " " << i;
        }
        EXPECT_EQ(got0[kBins], 12345.0f);
        EXPECT_EQ(got1[kBins], 12345.0f);
        // Two sub-blocks of one channel: the second ring and the same one a frame further back.
        const CFrameRing later = ring(frames1, newest1);
        const CFrameRing earlier = later.untilWrap > 1
                                       ? CFrameRing{later.newest + kFrame, later.untilWrap - 1, later.start}
                                       : CFrameRing{later.start, slots, later.start};
        std::vector<float> twoWant(2 * kBins), twoGot(2 * kBins + 1, 12345.0f);
        TailInverse128PairRingAVX2(pairs, earlier, later, h.data(), twoWant.data(), twoWant.data() + kBins, gain,
                                   backwards);
        TailInverse128TwoBlocksRingAVX2(pairs, later, h.data(), twoGot.data(), twoGot.data() + kBins, gain, backwards);
        for (int i = 0; i < 2 * kBins; ++i) ASSERT_EQ(twoGot[i], twoWant[i]) << newest1 << " " << gain << " " << i;
        EXPECT_EQ(twoGot[2 * kBins], 12345.0f);
        // The one-channel form from the second ring alone.
        std::vector<float> alone(kBins + 1, 12345.0f);
        TailInverse128RingAVX2(pairs, ring(frames1, newest1), h.data(), alone.data(), gain, backwards);
        for (int i = 0; i < kBins; ++i)
          ASSERT_EQ(alone[i], got1[i]) << newest1 << " " << gain << " " << backwards << " " << i;
        EXPECT_EQ(alone[kBins], 12345.0f);
      }
    }
  }
}

// The tail kept ahead (all pairs but the next frame's, walked with the sub-block before) and finished with that frame
// gives the bits of the ring form, wherever the ring wraps, with a ring of as many frames as pairs (the next frame
// taking the oldest one's slot) or one more; so does the tail of the walk that kept it.
TEST(TovraEQConvolution, TailKeptAheadEqualsTheRingForm) {
  bool avx2 = false;
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k)
    avx2 = avx2 || set->tailInverse128Pair == &TailInverse128PairAVX2;
  if (!avx2) GTEST_SKIP() << "no AVX2";
  constexpr int kBins = 64;
  constexpr long kFrame = 2 * kBins;
  const int slots = 16;
  for (const int pairs : {1, 2, 15, 16}) {
    const std::vector<float> h = TovraEQTest::Noise(kFrame * pairs, 33);
    for (const int newest : {0, 1, 7, slots - 1}) {
      for (float gain : {1.0f, 0.6f}) {
        for (bool backwards : {false, true}) {
          std::vector<float> frames = TovraEQTest::Noise(kFrame * slots, 31);
          alignas(32) float ahead[kTailAheadFloats];
          std::vector<float> first(kBins), ring(kBins), want(kBins), got(kBins + 1, 12345.0f);
          const CFrameRing now{frames.data() + kFrame * newest, slots - newest, frames.data()};
          TailInverse128AheadRingAVX2(pairs, now, h.data(), first.data(), gain, backwards, ahead);
          TailInverse128RingAVX2(pairs, now, h.data(), ring.data(), gain, backwards);
          for (int i = 0; i < kBins; ++i) ASSERT_EQ(first[i], ring[i]) << pairs << " " << newest << " " << i;
          // The next frame goes one slot back, over what was there.
          const int next = newest == 0 ? slots - 1 : newest - 1;
          const std::vector<float> fresh = TovraEQTest::Noise(kFrame, 32);
          std::copy(fresh.begin(), fresh.end(), frames.begin() + kFrame * next);
          const CFrameRing then{frames.data() + kFrame * next, slots - next, frames.data()};
          TailInverse128RingAVX2(pairs, then, h.data(), want.data(), gain, !backwards);
          TailInverse128FromAheadAVX2(then.newest, h.data(), ahead, got.data(), gain);
          for (int i = 0; i < kBins; ++i)
            ASSERT_EQ(got[i], want[i]) << pairs << " " << newest << " " << gain << " " << backwards << " " << i;
          EXPECT_EQ(got[kBins], 12345.0f);
        }
      }
    }
  }
}
#endif

}  // namespace

#include "dsp/fft/RealFFT.h"
#include "dsp/fft/RealFFTKernels.h"
#include "dsp/fft/TFFT.h"
#include "dsp/simd/SimdKernels.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

using Orvel::Audio::DSP::Algorithm::RealFFT;
using Orvel::Audio::DSP::Algorithm::TFFT;

namespace {

// Straightforward transforms in long double, in the packed layout. Past 8192 points only every 16th bin or sample
// (and those at both ends) is summed, the rest left NaN and skipped by MaxError: an index or twiddle fault still
// shows in most of them, at a sixteenth of the time.
struct CReference {
  explicit CReference(int n) : n(n), step(n > 8192 ? 16 : 1), cosTable(n), sinTable(n) {
    for (int m = 0; m < n; ++m) {
      const long double angle = 2.0L * std::numbers::pi_v<long double> * m / n;
      cosTable[m] = std::cos(angle);
      sinTable[m] = std::sin(angle);
    }
  }

  std::vector<long double> Forward(const std::vector<double>& x) const {
    std::vector<long double> a(n, std::numeric_limits<long double>::quiet_NaN());
    for (int k = 0; k <= n / 2; ++k) {
      if (!Summed(k, n / 2)) continue;
      long double re = 0, im = 0;
      for (int j = 0; j < n; ++j) {
        const int m = static_cast<int>((static_cast<long long>(j) * k) % n);
        re += x[j] * cosTable[m];
        im += x[j] * sinTable[m];
      }
      if (k == 0)
        a[0] = re;
      else if (k == n / 2)
        a[1] = re;
      else {
        a[2 * k] = re;
        a[2 * k + 1] = im;
      }
    }
    return a;
  }

  std::vector<long double> Inverse(const std::vector<double>& a) const {
    std::vector<long double> x(n, std::numeric_limits<long double>::quiet_NaN());
    for (int t = 0; t < n; ++t) {
      if (!Summed(t, n - 1)) continue;
      long double sum = (a[0] + a[1] * ((t & 1) ? -1.0L : 1.0L)) / 2;
      for (int k = 1; k < n / 2; ++k) {
        const int m = static_cast<int>((static_cast<long long>(k) * t) % n);
        sum += a[2 * k] * cosTable[m] + a[2 * k + 1] * sinTable[m];
      }
      x[t] = sum;
    }
    return x;
  }

  bool Summed(int index, int last) const { return index % step == 0 || index < 4 || index > last - 4; }

  int n;
  int step;
  std::vector<long double> cosTable, sinTable;
};

std::vector<double> RandomSignal(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<double> x(n);
  for (double& v : x) v = dist(rng);  // float-representable, so the float transform sees the same input
  return x;
}

double Norm(const std::vector<double>& x) {
  double sum = 0;
  for (double v : x) sum += v * v;
  return std::sqrt(sum);
}

template <typename T>
double MaxError(const std::vector<T>& got, const std::vector<long double>& want) {
  long double worst = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (!std::isnan(want[i])) worst = std::max(worst, std::fabs(static_cast<long double>(got[i]) - want[i]));
  return static_cast<double>(worst);
}

using Orvel::Audio::DSP::Algorithm::FFTKernels::CKernelSet;

// Runs one instruction-set kernel directly (RealFFT itself only ever uses the best one).
template <typename T>
std::vector<T> Transform(const CKernelSet& kernels, const std::vector<double>& in, int direction) {
  const int n = static_cast<int>(in.size());
  TFFT<T> fft;
  fft.SetCount(n);
  std::vector<T> a(in.begin(), in.end());
  std::vector<T> unused(a);
  RealFFT(n, 1, unused.data(), fft.GetIpTable(), fft.GetWorkTable());  // builds the tables
  if constexpr (std::is_same_v<T, double>)
    (direction >= 0 ? kernels.forwardDouble : kernels.inverseDouble)(n, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  else
    (direction >= 0 ? kernels.forwardFloat : kernels.inverseFloat)(n, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  return a;
}

class RealFFTSizes : public ::testing::TestWithParam<int> {};

// Error bound for every size: max |error| <= eps * log2(n) * ||input||_2 (a few times what a stable
// FFT actually shows; an indexing or twiddle fault is off by O(||input||)).
TEST_P(RealFFTSizes, ForwardAndInverseMatchTheDirectSums) {
  const int n = 1 << GetParam();
  const CReference reference(n);
  const double logN = std::max(1, GetParam());

  const std::vector<double> x = RandomSignal(n, 1234u + n);
  const std::vector<long double> spectrum = reference.Forward(x);
  const double xBound = logN * Norm(x);
  const std::vector<double> packed = RandomSignal(n, 99u + n);
  const std::vector<long double> samples = reference.Inverse(packed);
  const double pBound = logN * Norm(packed);
  constexpr double epsD = std::numeric_limits<double>::epsilon();
  constexpr double epsF = std::numeric_limits<float>::epsilon();

  for (int k = 0; const auto* set = Orvel::Audio::DSP::Algorithm::SupportedSimdKernels(k); ++k) {
    SCOPED_TRACE(set->name);
    const CKernelSet* kernels = set->fft;
    EXPECT_LE(MaxError(Transform<double>(*kernels, x, 1), spectrum), epsD * xBound);
    EXPECT_LE(MaxError(Transform<float>(*kernels, x, 1), spectrum), epsF * xBound);
    EXPECT_LE(MaxError(Transform<double>(*kernels, packed, -1), samples), epsD * pBound);
    EXPECT_LE(MaxError(Transform<float>(*kernels, packed, -1), samples), epsF * pBound);
  }
}

// Every kernel set, both precisions, packed and split: inverse(forward(x)) == x * n / 2 to rounding.
TEST_P(RealFFTSizes, EveryKernelSetRoundTrips) {
  const int n = 1 << GetParam();
  const int N = n / 2;
  const std::vector<double> x = RandomSignal(n, 11u + n);
  const double scale = n / 2.0;
  const double logN = std::max(1, GetParam());
  for (int k = 0; const auto* set = Orvel::Audio::DSP::Algorithm::SupportedSimdKernels(k); ++k) {
    SCOPED_TRACE(set->name);
    const CKernelSet& kernels = *set->fft;
    const std::vector<double> packedDouble = Transform<double>(kernels, Transform<double>(kernels, x, 1), -1);
    const std::vector<float> spectrumFloat = Transform<float>(kernels, x, 1);
    const std::vector<float> packedFloat =
        Transform<float>(kernels, std::vector<double>(spectrumFloat.begin(), spectrumFloat.end()), -1);
    TFFT<float> fft;
    fft.SetCount(n);
    std::vector<float> samples(x.begin(), x.end()), re(N), im(N), back(n);
    RealFFT(n, 1, std::vector<float>(samples).data(), fft.GetIpTable(), fft.GetWorkTable());  // builds the tables
    kernels.forwardSplitFloat(n, samples.data(), re.data(), im.data(), fft.GetWorkTable());
    kernels.inverseSplitFloat(n, re.data(), im.data(), back.data(), 0, fft.GetWorkTable());
    for (int j = 0; j < n; ++j) {
      ASSERT_NEAR(packedDouble[j], x[j] * scale, 1e-14 * logN * scale) << j;
      ASSERT_NEAR(packedFloat[j], x[j] * scale, 1e-6 * logN * scale) << j;
      ASSERT_NEAR(back[j], x[j] * scale, 1e-6 * logN * scale) << j;
    }
  }
}

TEST_P(RealFFTSizes, RoundTripScalesByHalfTheLength) {
  const int n = 1 << GetParam();
  const std::vector<double> x = RandomSignal(n, 7u + n);
  TFFT<double> fft;
  fft.SetCount(n);
  std::vector<double> a = x;
  RealFFT(n, 1, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  RealFFT(n, -1, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  const double scale = n / 2.0;
  for (int i = 0; i < n; ++i) ASSERT_NEAR(a[i], x[i] * scale, 1e-13 * scale) << "sample " << i;
}

// The split forms are the packed transforms with the pairs apart, for every kernel set: to the bit, but for the
// double forward form (below).
TEST_P(RealFFTSizes, SplitFormsEqualThePackedTransforms) {
  const int n = 1 << GetParam();
  const int N = n / 2;
  const std::vector<double> x = RandomSignal(n, 31u + n);
  for (int k = 0; const auto* set = Orvel::Audio::DSP::Algorithm::SupportedSimdKernels(k); ++k) {
    SCOPED_TRACE(set->name);
    TFFT<float> fft;
    fft.SetCount(n);
    std::vector<float> packed(x.begin(), x.end()), samples(packed), re(N), im(N);
    RealFFT(n, 1, packed.data(), fft.GetIpTable(), fft.GetWorkTable());  // builds the tables
    packed.assign(x.begin(), x.end());
    set->fft->forwardFloat(n, packed.data(), fft.GetIpTable(), fft.GetWorkTable());
    set->fft->forwardSplitFloat(n, samples.data(), re.data(), im.data(), fft.GetWorkTable());
    for (int j = 0; j < N; ++j) {
      ASSERT_EQ(re[j], packed[2 * j]) << j;
      ASSERT_EQ(im[j], packed[2 * j + 1]) << j;
    }
    // Starts inside a vector of the last pass and on its edges, so partial vectors are cut where they should be.
    for (int from : {0, 2, 6, 10, N & ~1, (N + 2) % n, n - 2}) {
      if (from < 0 || from >= n || from % 2 != 0) continue;
      std::vector<float> back(n - from, 1e9f);
      set->fft->inverseSplitFloat(n, re.data(), im.data(), back.data(), from, fft.GetWorkTable());
      std::vector<float> whole(packed);
      set->fft->inverseFloat(n, whole.data(), fft.GetIpTable(), fft.GetWorkTable());
      for (int j = from; j < n; ++j) ASSERT_EQ(back[j - from], whole[j]) << j;
    }
    TFFT<double> fftDouble;
    fftDouble.SetCount(n);
    std::vector<double> packedDouble(x), reDouble(N), imDouble(N);
    RealFFT(n, 1, packedDouble.data(), fftDouble.GetIpTable(), fftDouble.GetWorkTable());  // builds the tables
    packedDouble = x;
    set->fft->forwardDouble(n, packedDouble.data(), fftDouble.GetIpTable(), fftDouble.GetWorkTable());
    set->fft->forwardSplitDouble(n, x.data(), reDouble.data(), imDouble.data(), fftDouble.GetWorkTable());
    // The double split form joins the last pass and the split step, so a compiler allowed to fuse products into
    // sums may fuse them there otherwise than in the separate passes: to rounding, not to the bit.
    double size = 0;
    for (double v : x) size += std::fabs(v);
    for (int j = 0; j < N; ++j) {
      ASSERT_NEAR(reDouble[j], packedDouble[2 * j], 1e-15 * size) << j;
      ASSERT_NEAR(imDouble[j], packedDouble[2 * j + 1], 1e-15 * size) << j;
    }
    // Float samples windowed on the way in: the transform of the windowed frame, to rounding (a set may fuse the
    // window's product into the first additions).
    std::vector<double> window(n), windowed(n), reWindowed(N), imWindowed(N);
    double energy = 0;
    for (int j = 0; j < n; ++j) {
      window[j] = 0.5 - 0.5 * std::cos(0.7 * j);
      windowed[j] = static_cast<double>(samples[j]) * window[j];
      energy += std::fabs(windowed[j]);
    }
    set->fft->forwardSplitDouble(n, windowed.data(), reDouble.data(), imDouble.data(), fftDouble.GetWorkTable());
    set->fft->forwardSplitWindowedDouble(n, samples.data(), window.data(), reWindowed.data(), imWindowed.data(),
                                         fftDouble.GetWorkTable());
    for (int j = 0; j < N; ++j) {
      ASSERT_NEAR(reWindowed[j], reDouble[j], 1e-14 * energy) << j;
      ASSERT_NEAR(imWindowed[j], imDouble[j], 1e-14 * energy) << j;
    }
    // Over the shared tables and a scratch apart (NaN-filled: nothing may read it unwritten), the same bits.
    std::vector<double> scratch(Orvel::Audio::DSP::Algorithm::RealFFTScratchSize(n),
                                std::numeric_limits<double>::quiet_NaN());
    const double* tables = Orvel::Audio::DSP::Algorithm::RealFFTSharedTables(n);
    const double* reScratch =
        set->fft->forwardSplitWindowedInScratchDouble(n, samples.data(), window.data(), tables, scratch.data());
    const double* imScratch = reScratch + (scratch.size() / 4);
    ASSERT_GE(reScratch, scratch.data());
    ASSERT_LE(imScratch + N, scratch.data() + scratch.size());
    for (int j = 0; j < N; ++j) {
      ASSERT_EQ(reScratch[j], reWindowed[j]) << j;
      ASSERT_EQ(imScratch[j], imWindowed[j]) << j;
    }
  }
}

// The convolution's lengths 128 and 256 (sub-blocks of 64 and 128), whose split forms have kernels of their own: the
// packed transforms' bits for several signals, with the samples, the spectrum and the output at every offset from a
// vector boundary.
TEST(RealFFT, SplitFormsOfTheConvolutionsLengthsEqualThePackedTransformsAtAnyAlignment) {
  for (int n : {128, 256}) {
    SCOPED_TRACE(n);
    for (int k = 0; const auto* set = Orvel::Audio::DSP::Algorithm::SupportedSimdKernels(k); ++k) {
      SCOPED_TRACE(set->name);
      TFFT<float> fft;
      fft.SetCount(n);
      std::vector<float> tables(n);
      RealFFT(n, 1, tables.data(), fft.GetIpTable(), fft.GetWorkTable());  // builds the tables
      for (unsigned seed : {1u, 2u, 3u}) {
        const std::vector<double> x = RandomSignal(n, seed);
        std::vector<float> packed(x.begin(), x.end());
        set->fft->forwardFloat(n, packed.data(), fft.GetIpTable(), fft.GetWorkTable());
        std::vector<float> whole(packed);
        set->fft->inverseFloat(n, whole.data(), fft.GetIpTable(), fft.GetWorkTable());
        for (int offset = 0; offset < 4; ++offset) {
          SCOPED_TRACE(offset);
          std::vector<float> samples(n + offset), re(n / 2 + offset), im(n / 2 + offset), back(n + offset, 1e9f);
          std::copy(x.begin(), x.end(), samples.begin() + offset);
          set->fft->forwardSplitFloat(n, samples.data() + offset, re.data() + offset, im.data() + offset,
                                      fft.GetWorkTable());
          for (int j = 0; j < n / 2; ++j) {
            ASSERT_EQ(re[j + offset], packed[2 * j]) << j;
            ASSERT_EQ(im[j + offset], packed[2 * j + 1]) << j;
          }
          for (int from : {0, n / 2}) {
            set->fft->inverseSplitFloat(n, re.data() + offset, im.data() + offset, back.data() + offset, from,
                                        fft.GetWorkTable());
            for (int j = from; j < n; ++j) ASSERT_EQ(back[j - from + offset], whole[j]) << j;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, RealFFTSizes, ::testing::Range(1, 15),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "n" + std::to_string(1 << info.param);
                         });

TEST(RealFFT, PackedLayoutOfSmallCases) {
  struct Case {
    std::vector<double> in;
    int direction;
    std::vector<double> out;
  };
  const double s = std::sin(2 * std::numbers::pi / 8), c = std::cos(2 * std::numbers::pi / 8);
  const std::vector<Case> cases = {
      {{3, 1}, 1, {4, 2}},
      {{3, 1}, -1, {2, 1}},
      // Impulse at 0: every R(k) is 1, every I(k) is 0.
      {{1, 0, 0, 0, 0, 0, 0, 0}, 1, {1, 1, 1, 0, 1, 0, 1, 0}},
      // Impulse at 1: R(k) = cos(2 pi k/8), I(k) = +sin(2 pi k/8), R(4) = -1 in slot 1.
      {{0, 1, 0, 0, 0, 0, 0, 0}, 1, {1, -1, c, s, 0, 1, -c, s}},
      // R(0) and R(n/2) only: (R0 + R(n/2) cos(pi t)) / 2.
      {{2, 4, 0, 0, 0, 0, 0, 0}, -1, {3, -1, 3, -1, 3, -1, 3, -1}},
  };
  for (const Case& tc : cases) {
    const int n = static_cast<int>(tc.in.size());
    TFFT<double> fft;
    fft.SetCount(n);
    std::vector<double> a = tc.in;
    RealFFT(n, tc.direction, a.data(), fft.GetIpTable(), fft.GetWorkTable());
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(a[i], tc.out[i], 1e-15) << "n " << n << " direction " << tc.direction << " slot " << i;
  }
}

TEST(RealFFT, TablesAreRebuiltAfterSetCount) {
  TFFT<double> fft;
  fft.SetCount(1024);
  std::vector<double> a = RandomSignal(1024, 5);
  RealFFT(1024, 1, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  EXPECT_EQ(fft.GetIpTable()[0], 1024);

  // Shorter length: the old tables are marked stale, so garbage left in them must not matter.
  fft.SetCount(256);
  EXPECT_EQ(fft.GetCount(), 256);
  EXPECT_EQ(fft.GetIpTable()[0], 0);
  const int wSize = Orvel::Audio::DSP::Algorithm::RealFFTWorkSize(256);
  std::fill(fft.GetWorkTable(), fft.GetWorkTable() + wSize, std::numeric_limits<double>::quiet_NaN());

  const std::vector<double> x = RandomSignal(256, 6);
  std::vector<double> b = x;
  RealFFT(256, 1, b.data(), fft.GetIpTable(), fft.GetWorkTable());
  const std::vector<long double> want = CReference(256).Forward(x);
  EXPECT_LE(MaxError(b, want), 1e-12);
}

TEST(RealFFT, SetCountKeepsLengthsSafe) {
  const std::pair<int, int> cases[] = {
      {-5, 2}, {0, 2},    {1, 2},       {2, 2},
      {3, 2},  {100, 64}, {4096, 4096}, {std::numeric_limits<int>::max(), TFFT<double>::kMaxCount},
  };
  for (auto [asked, expected] : cases) {
    TFFT<double> fft;
    fft.SetCount(asked);
    EXPECT_EQ(fft.GetCount(), expected) << asked;
  }
}

TEST(RealFFT, BadLengthsLeaveTheDataAlone) {
  TFFT<double> fft;
  fft.SetCount(16);
  for (int n : {0, 1, 12, -16}) {
    std::vector<double> a(16, 1.0);
    RealFFT(n, 1, a.data(), fft.GetIpTable(), fft.GetWorkTable());
    EXPECT_EQ(a, std::vector<double>(16, 1.0)) << n;
  }
}

TEST(RealFFT, TransformAllocatesNothing) {
  TFFT<double> fft;
  fft.SetCount(4096);
  std::vector<double> a = RandomSignal(4096, 3);
  RealFFT(4096, 1, a.data(), fft.GetIpTable(), fft.GetWorkTable());  // builds the tables
  OrvelTest::AllocScope scope;
  RealFFT(4096, 1, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  RealFFT(4096, -1, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  EXPECT_EQ(scope.Allocations(), 0u);
}

}  // namespace

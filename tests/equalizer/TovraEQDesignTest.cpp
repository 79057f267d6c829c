/*
 * Pins the equalizer's design chain, from parameters to kernel taps, against fixed numbers and
 * slower reference computations. Values turns raw parameters into working values, Magnitudes lays
 * out the bins for a sample rate and fills one magnitude per bin, and the kernel tests hand such
 * magnitudes to a designer. A designer gets its length from Prepare before Design is called, and
 * Design is given half as many magnitudes as it writes taps. NaiveDesign rebuilds the kernel
 * through a plain inverse transform for comparison, and the last test checks that designers of one
 * length share their tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <latch>
#include <numbers>
#include <numeric>
#include <thread>
#include <vector>

#include "filters/tovraeq/CTovraEQKernelDesigner.h"
#include "filters/tovraeq/TovraEQLayout.h"
#include "filters/tovraeq/TovraEQMagnitudes.h"
#include "filters/tovraeq/TovraEQResponse.h"
#include "filters/tovraeq/TovraEQValues.h"
#include "tests/equalizer/TovraEQTestUtil.h"

using namespace PluginsFilters;

namespace {

// Slot 5 takes the band gain in decibels, slots 9 and 10 the shape and mode; the order has to
// match the one ComputeTovraEQValues reads.
std::vector<float> Values(double band5dB, int shape, int mode) {
  double p[kTovraEQParamCount] = {0, 0, 0, 0, 0, band5dB, 0, 0, 0, double(shape), double(mode), 100, 1};
  std::vector<float> v(kTovraEQParamCount);
  ComputeTovraEQValues(p, v.data());
  return v;
}

std::vector<float> Magnitudes(const std::vector<float>& v, double rate) {
  CTovraEQLayout layout;
  // A non-fatal EXPECT, because gtest's ASSERT macros return void and cannot be used in a function
  // that returns a value.
  EXPECT_TRUE(ComputeTovraEQLayout(rate, 1, layout));
  CTovraEQBinPositions positions;
  positions.Prepare(layout.bandBins, layout.binCount);
  std::vector<float> m(layout.binCount);
  ComputeTovraEQMagnitudes(v.data(), positions, m.data());
  return m;
}

// m10 and m20 are the expected magnitudes at bins 10 and 20, on either side of the boosted bin 14;
// tap128 is the middle tap of the 256-tap kernel designed from the same magnitudes.
struct ModeCase {
  int shape, mode;
  float m10, m20, tap128;
};
// "2.5 kHz" at +12 dB, everything else flat, at 44.1 kHz; Normal/Notch x Smooth/Sharp.
const ModeCase kModes[] = {
    {0, 0, 1.7110088f, 2.4700892f, 0.8533000f},
    {0, 1, 1.8078035f, 2.2909086f, 0.8397495f},
    {1, 0, 2.1588969f, 2.9511824f, 0.8951601f},
    {1, 1, 2.2776399f, 2.7886868f, 0.8948941f},
};

TEST(TovraEQMagnitudes, BandBoostInEveryShapeAndMode) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " mode " << c.mode);
    const std::vector<float> m = Magnitudes(Values(12.0, c.shape, c.mode), 44100);
    // An exact 12 dB would be 3.9810717 and an exact 0 dB would be 1. The literals differ by more
    // than EXPECT_FLOAT_EQ allows (4 units in the last place), so they also pin the decibel
    // conversion in use.
    EXPECT_FLOAT_EQ(m[14], 3.9811296f);  // on the band's own bin
    EXPECT_FLOAT_EQ(m[10], c.m10);
    EXPECT_FLOAT_EQ(m[20], c.m20);
    EXPECT_FLOAT_EQ(m[29], 1.0000228f);  // next band, flat
    EXPECT_FLOAT_EQ(m[127], 1.0000228f);
  }
}

TEST(TovraEQMagnitudes, SharpFollowsStraightLinesInAmplitudeOrDecibels) {
  // Between bins 7 and 14 ("1.2 kHz" at 0 dB, "2.5 kHz" at +12 dB).
  const float g0 = 1.0000228f, g1 = 3.9811296f;
  // Shape 1 draws the line in amplitude, shape 0 in the logarithm. At bin 10, t is 3/7: the first
  // gives 1.0000228 + 3/7 * 2.9811068 = 2.27764, the second 3.9811296 to the power 3/7, about
  // 1.8078, matching m10 in the table above.
  const std::vector<float> notch = Magnitudes(Values(12.0, 1, 1), 44100);
  const std::vector<float> normal = Magnitudes(Values(12.0, 0, 1), 44100);
  for (int b = 7; b <= 14; ++b) {
    const double t = (b - 7) / 7.0;
    EXPECT_NEAR(notch[b], g0 + t * (g1 - g0), 1e-5) << b;
    EXPECT_NEAR(std::log(normal[b]), std::log(g0) + t * (std::log(g1) - std::log(g0)), 1e-5) << b;
  }
}

TEST(TovraEQMagnitudes, CoincidingBandBinsStayFinite) {
  // At 3800 Hz the first two band bins are both 0; at absurd rates most of them coincide.
  for (double rate : {3800.0, 3700.0, 7500.0, 1e7}) {
    SCOPED_TRACE(rate);
    CTovraEQLayout layout;
    ASSERT_TRUE(ComputeTovraEQLayout(rate, 1, layout));
    if (rate == 3800.0) {
      // Confirms that this rate really produces the zero distance between bands that the test is
      // about.
      EXPECT_EQ(layout.bandBins[0], layout.bandBins[1]);
    }
    for (int shape = 0; shape < 2; ++shape) {
      for (int mode = 0; mode < 2; ++mode) {
        // The first two bands are set far apart, -30 and 20 dB, so at 3800 Hz two different gains
        // fall on one bin and a slope taken between them would divide by zero.
        double p[kTovraEQParamCount] = {0, -30, 20, 0, 5, 12, 0, -8, 3, double(shape), double(mode), 100, 1};
        float v[kTovraEQParamCount];
        ComputeTovraEQValues(p, v);
        CTovraEQBinPositions positions;
        positions.Prepare(layout.bandBins, layout.binCount);
        // The fill of -1 makes a bin that was not written fail the x > 0 check below.
        std::vector<float> m(layout.binCount, -1.0f);
        ComputeTovraEQMagnitudes(v, positions, m.data());
        for (float x : m) ASSERT_TRUE(std::isfinite(x) && x > 0.0f && x <= 100.1f) << x;
      }
    }
  }
}

TEST(TovraEQResponse, DisplayPointsInDecibelsFlooredAtMinus60) {
  // 0.001 is exactly -60 dB, and 0.0009 would be about -60.9, so it shows the floor at work. Zero,
  // a negative value and NaN have no usable logarithm and must land on the floor too.
  const float m[] = {1.0f, 10.0f, 0.5f, 0.001f, 0.0009f, 0.0f, -2.0f, std::nanf(""), 3.9811296f};
  const int n = sizeof m / sizeof m[0];
  // There are three more points than magnitudes: the first magnitude appears twice and the last
  // three times, so 9 magnitudes give 12 points. The 123 fill exposes a point left unwritten.
  std::vector<double> points(n + 3, 123.0);
  ComputeTovraEQResponsePoints(m, n, points.data());
  const double expected[] = {0.0,   0.0,   20.0,  -6.0205999, -60.0,     -60.0,
                             -60.0, -60.0, -60.0, 12.000126,  12.000126, 12.000126};
  for (int i = 0; i < n + 3; ++i) EXPECT_NEAR(points[i], expected[i], 1e-6) << i;
}

// Design through the naive inverse transform: checks the phase, the Nyquist slot and the window.
std::vector<float> NaiveDesign(CTovraEQKernelDesigner& designer, const std::vector<float>& m) {
  const int L = designer.GetKernelLength();
  std::vector<double> spectrum(L);
  // FillSpectrum and ApplyWindow are the designer's own, so a comparison with this result isolates
  // the transform between them; the literal taps in the tests pin the complete chain.
  designer.FillSpectrum(m.data(), spectrum.data());
  const std::vector<double> taps = TovraEQTest::NaiveInverse(spectrum);
  std::vector<float> h(L);
  designer.ApplyWindow(taps.data(), h.data());
  return h;
}

TEST(TovraEQKernel, UnitMagnitudesGiveADelayOfHalfTheKernel) {
  CTovraEQKernelDesigner designer;
  designer.Prepare(256);
  const std::vector<float> m(128, 1.0f);
  std::vector<float> h(256);
  designer.Design(m.data(), h.data());
  const std::vector<float> naive = NaiveDesign(designer, m);
  for (int i = 0; i < 256; ++i) ASSERT_NEAR(h[i], naive[i], 1e-6) << i;

  // Compares by absolute value, since the largest tap could be negative.
  const auto peak = std::max_element(h.begin(), h.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
  EXPECT_EQ(peak - h.begin(), 128);
  const float expected[] = {-0.2199620f, 0.6444243f, 0.6287046f, -0.2042470f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(h[127 + i], expected[i], 2e-7) << 127 + i;
  // The sum of the taps is the kernel's gain at 0 Hz, hence close to 1 for unit magnitudes.
  EXPECT_NEAR(std::accumulate(h.begin(), h.end(), 0.0), 0.99996235, 1e-6);
}

TEST(TovraEQKernel, BandBoostKernels) {
  CTovraEQKernelDesigner designer;
  designer.Prepare(256);
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " mode " << c.mode);
    const std::vector<float> m = Magnitudes(Values(12.0, c.shape, c.mode), 44100);
    std::vector<float> h(256);
    designer.Design(m.data(), h.data());
    EXPECT_NEAR(h[128], c.tap128, 2e-7);
    const std::vector<float> naive = NaiveDesign(designer, m);
    for (int i = 0; i < 256; ++i) ASSERT_NEAR(h[i], naive[i], 1e-6) << i;
  }
}

TEST(TovraEQKernel, SmallestKernelIsFinite) {
  CTovraEQKernelDesigner designer;
  designer.Prepare(2);
  const float m[1] = {3.0f};
  // With two taps there is a single magnitude. Both taps start at -1, so a first tap of 0 must
  // have been written.
  float h[2] = {-1.0f, -1.0f};
  designer.Design(m, h);
  EXPECT_FLOAT_EQ(h[0], 0.0f);  // the window's first tap
  EXPECT_TRUE(std::isfinite(h[1]));
}

// Designers made on several threads at once read one set of tables per length, the one a designer made for itself
// before: the same kernel either way.
TEST(TovraEQKernel, DesignersOfOneLengthShareTablesMadeOnceWhateverTheThreads) {
  constexpr int kThreads = 8;
  for (int L : {512, 1024}) {
    SCOPED_TRACE(L);
    std::latch start(kThreads);
    std::vector<CTovraEQKernelDesigner> designers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // The latch releases all threads together, so their Prepare calls compete to make the
        // tables for this length. Each thread touches its own element of a vector that is not
        // resized meanwhile.
        start.arrive_and_wait();
        designers[t].Prepare(L);
      });
    for (std::thread& thread : threads) thread.join();
    const float* window = designers[0].GetWindow();
    // Compares addresses, not contents: equal tables built separately would fail.
    for (const CTovraEQKernelDesigner& designer : designers) ASSERT_EQ(designer.GetWindow(), window);
    const CTovraEQKernelDesigner::CTables& tables = CTovraEQKernelDesigner::SharedTables(L);
    ASSERT_EQ(tables.window.data(), window);
    const double step = std::numbers::pi / L;
    // 2L entries at a step of pi / L cover one full turn. Equality is exact, so the tables must be
    // computed in double and rounded to float once.
    for (int i = 0; i < 2 * L; ++i) {
      ASSERT_EQ(tables.cos[i], static_cast<float>(std::cos(i * step))) << i;
      ASSERT_EQ(tables.sin[i], static_cast<float>(std::sin(i * step))) << i;
    }
    for (int i = 0; i < L; ++i) {
      const double s = std::sin(i * step);
      // A squared sine scaled by 2 / L: 0 at i = 0 and largest at i = L / 2, where L = 512 gives 2
      // / 512 = 0.00390625.
      ASSERT_EQ(window[i], static_cast<float>(2.0 * (1.0 / L) * s * s)) << i;
    }
    const std::vector<float> m(L / 2, 1.0f);
    std::vector<float> h(L);
    designers[kThreads - 1].Design(m.data(), h.data());
    const std::vector<float> naive = NaiveDesign(designers[0], m);
    for (int i = 0; i < L; ++i) ASSERT_NEAR(h[i], naive[i], 1e-6) << i;
  }
}

}  // namespace

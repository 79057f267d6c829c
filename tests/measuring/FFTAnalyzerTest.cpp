/*
 * Checks the spectrum analyzer from its user settings to the curves it publishes. The settings
 * turn seven values and a sample rate into a size, a frame count, smoothing lengths and
 * thresholds, which MakeAnalyzer passes on to an analyzer. The tests then push samples, which
 * advance the smoothed power spectrum as frames complete, and call UpdateTables before reading the
 * instant and maximum curves in dB. The last test checks that analyzers of one length get the same
 * window from several threads.
 */
#include "dsp/analysis/CSpectrumAnalyzerSettings.h"
#include "dsp/analysis/TFFTAnalyzer.h"
#include "math/lut/LUTClassIds.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <latch>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

using Orvel::Audio::DSP::Algorithm::TFFTAnalyzer;
using Orvel::Audio::DSP::Filters::CSpectrumAnalyzerSettings;
using Analyzer = TFFTAnalyzer<float, double, Orvel::Math::CDoubleSplineTable>;

namespace {

// Point i of a curve, as the analyzer wrote it.
double Point(const Analyzer::CCurve& curve, int i) {
  // Reads the stored value and not the spline, so a hidden point can be compared with the floor
  // exactly.
  return curve.GetTable().GetValues()[i];
}

// Precision, speed, attack, release, peak reset, absolute and relative threshold.
constexpr double kDefaults[CSpectrumAnalyzerSettings::kParamCount] = {7, 100, 0, 300, 0, -120, 0};

// Sets up an analyzer the way the settings ask, with a floor of -200 dB, the value the tests below
// expect for hidden bins. The reset comes last, once everything is configured.
Analyzer MakeAnalyzer(double fs, const double* values = kDefaults) {
  CSpectrumAnalyzerSettings settings;
  // An ASSERT would not compile here, because it returns without a value and this function returns
  // an analyzer.
  EXPECT_TRUE(settings.Compute(values, fs));
  Analyzer analyzer;
  analyzer.SetAllowShrink(false);
  analyzer.SetFloor(-200);
  analyzer.Configure(settings.size, settings.frames, fs, settings.attackSamples, settings.releaseSamples,
                     CSpectrumAnalyzerSettings::kMaxFrequency);
  analyzer.SetAbsoluteThreshold(settings.absoluteThreshold);
  analyzer.SetRelativeThreshold(settings.relativeThreshold);
  analyzer.SetMaximumFall(settings.maximumFall);
  analyzer.Reset();
  return analyzer;
}

// The phase starts at zero on each call, so a second call does not continue the tone of the first.
// A frequency of bin * fs / size fits a whole number of cycles into one frame and puts the peak on
// that bin.
void PushSine(Analyzer& analyzer, int count, double frequency, double fs, double amplitude = 1.0) {
  for (int i = 0; i < count; ++i)
    analyzer.Push(static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / fs)));
}

void PushSilence(Analyzer& analyzer, int count) {
  for (int i = 0; i < count; ++i) analyzer.Push(0.0f);
}

TEST(SpectrumAnalyzerSettings, AnalysisSizePerPrecisionAndRate) {
  struct Case {
    double precision, fs;
    int size;
  };
  // The sizes follow 2^(precision + 4) * fs / 44100, taken to the nearest power of two. Precision
  // 7 at 8000 Hz gives 2048 * 8000 / 44100 = 371.5, below the 384 midway between 256 and 512, so
  // the size is 256.
  const Case cases[] = {
      {1, 44100, 32},
      {2, 44100, 64},
      {3, 44100, 128},
      {4, 44100, 256},
      {5, 44100, 512},
      {6, 44100, 1024},
      {7, 44100, 2048},
      {8, 44100, 4096},
      {9, 44100, 8192},
      {10, 44100, 16384},
      {7, 48000, 2048},
      {7, 88200, 4096},
      {7, 96000, 4096},
      {7, 176400, 8192},
      {7, 192000, 8192},
      {7, 22050, 1024},
      {7, 8000, 256},
      // f = 3072 lies exactly between 2048 and 4096: the tie goes down; one more goes up.
      {7, 3071.5 * 44100 / 2048, 2048},
      {7, 3072.5 * 44100 / 2048, 4096},
      // Below 2 (the transform's smallest length) the size is clamped.
      {1, 1000, 2},
      {1, 1, 2},
      // Out-of-range precision is held to 1..10.
      {0, 44100, 32},
      {25, 44100, 16384},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CSpectrumAnalyzerSettings::AnalysisSize(c.precision, c.fs), c.size)
        << "precision " << c.precision << " at " << c.fs << " Hz";
}

TEST(SpectrumAnalyzerSettings, FramesPerSizeFollowTheSpeed) {
  struct Case {
    double precision, speed, fs;
    int frames;
  };
  // At 44100 Hz precision 7 means 2048 samples and 10 means 16384, so the same speed takes more
  // frames at the longer size. Speed 0 still leaves one frame.
  const Case cases[] = {
      {7, 100, 44100, 1}, {7, 200, 44100, 1}, {10, 100, 44100, 4}, {10, 200, 44100, 7}, {10, 0, 44100, 1},
  };
  for (const Case& c : cases) {
    double values[CSpectrumAnalyzerSettings::kParamCount] = {c.precision, c.speed, 0, 300, 0, -120, 0};
    CSpectrumAnalyzerSettings settings;
    ASSERT_TRUE(settings.Compute(values, c.fs));
    EXPECT_EQ(settings.frames, c.frames) << "precision " << c.precision << " speed " << c.speed;
  }
}

TEST(SpectrumAnalyzerSettings, BadSampleRatesAreIgnored) {
  for (double fs : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    CSpectrumAnalyzerSettings settings;
    // A marker value: it shows that a refused Compute leaves the old size in place.
    settings.size = 1234;
    EXPECT_FALSE(settings.Compute(kDefaults, fs)) << fs;
    EXPECT_EQ(settings.size, 1234) << fs;

    Analyzer analyzer = MakeAnalyzer(44100);
    // The valid size 512 comes with a bad rate, and the call must be dropped as a whole: the
    // analyzer keeps its 2048.
    analyzer.Configure(512, 1, fs, 0, 0, 22000);
    EXPECT_EQ(analyzer.GetSize(), 2048) << fs;
  }
}

TEST(FFTAnalyzer, CurvePointsSpanTheAnalysedRange) {
  const Analyzer analyzer = MakeAnalyzer(44100);
  EXPECT_EQ(analyzer.GetSize(), 2048);
  EXPECT_EQ(analyzer.GetInstantTable().GetTable().GetCount(), 1023);
  EXPECT_NEAR(analyzer.GetInstantTable().GetTable().GetMax(), 22039.2, 0.05);
  EXPECT_EQ(analyzer.GetMaximumTable().GetTable().GetCount(), 1023);
}

TEST(FFTAnalyzer, CurvesAreSplineFunctionsThroughTheirPoints) {
  const double fs = 44100;
  Analyzer analyzer = MakeAnalyzer(fs);
  PushSine(analyzer, 2048, 100 * fs / 2048, fs);
  ASSERT_TRUE(analyzer.UpdateTables());
  for (const Analyzer::CCurve* curve : {&analyzer.GetInstantTable(), &analyzer.GetMaximumTable()}) {
    const auto& table = curve->GetTable();
    const int last = table.GetCount() - 1;
    // The spacing of the table's own points, 22039.2 / 1022 = 21.565 Hz here, slightly more than
    // the bin width 44100 / 2048 = 21.533 Hz. Point i is therefore looked up at i * step, not at
    // the bin's frequency.
    const double step = table.GetMax() / last;
    EXPECT_EQ(table.GetMin(), 0.0);
    // Through each point; between two points no higher than the higher one (the spline keeps to their range).
    for (int i : {0, 99, 100, 101, last}) EXPECT_NEAR(curve->GetValue(i * step), Point(*curve, i), 1e-9) << i;
    const double between = curve->GetValue(100.5 * step);
    EXPECT_LE(between, std::max(Point(*curve, 100), Point(*curve, 101)) + 1e-9);
    // Points 100 and 101 both lie in the main lobe of the tone, so the curve between them stays
    // off the floor.
    EXPECT_GT(between, -200.0);
    // The two guards after the points repeat the last one, so the end of the range is flat.
    EXPECT_EQ(table.GetStorage()[last + 2], Point(*curve, last));
    EXPECT_EQ(table.GetStorage()[last + 3], Point(*curve, last));
    EXPECT_EQ(curve->GetValue(2 * table.GetMax()), Point(*curve, last));
  }
  // A copy's curves are its own.
  Analyzer copy = analyzer;
  // Four silent frames let the copy release by about 10 * 8192 / 6615 = 12.4 dB, while the
  // original must keep its level.
  PushSilence(copy, 4 * 2048);
  ASSERT_TRUE(copy.UpdateTables());
  EXPECT_LT(Point(copy.GetInstantTable(), 100), Point(analyzer.GetInstantTable(), 100));
}

TEST(FFTAnalyzer, FullScaleSineAtABinCentreReadsMinusSixDecibels) {
  const double fs = 44100;
  for (int bin : {10, 100, 500, 1000}) {
    // A new analyzer per bin, so that neither the slow release nor the held maximum of the
    // previous tone is left in the curves.
    Analyzer analyzer = MakeAnalyzer(fs);
    PushSine(analyzer, 2048, bin * fs / 2048, fs);
    ASSERT_TRUE(analyzer.UpdateTables());
    // The Hann window averages about one half, so a full-scale sine reads as amplitude 0.5, power
    // 0.25, and 10 * log10(0.25) = -6.02 dB.
    EXPECT_NEAR(Point(analyzer.GetInstantTable(), bin), -6.02, 0.1) << "bin " << bin;
    EXPECT_NEAR(Point(analyzer.GetMaximumTable(), bin), -6.02, 0.1) << "bin " << bin;
    // Far from the tone the Hann window leaves nothing above the -120 dB threshold.
    EXPECT_EQ(Point(analyzer.GetInstantTable(), bin < 500 ? bin + 200 : bin - 200), -200) << "bin " << bin;
  }
}

TEST(FFTAnalyzer, ReleaseFallsTenfoldEveryHalfReleaseTime) {
  // 300 ms at 44.1 kHz: the power distance shrinks tenfold every 6615 samples, once per 2048-sample frame.
  const double fs = 44100;
  Analyzer analyzer = MakeAnalyzer(fs);
  PushSine(analyzer, 2048, 100 * fs / 2048, fs);
  ASSERT_TRUE(analyzer.UpdateTables());
  const double start = analyzer.GetSpectrum()[100];
  // The power should be near 0.25. Without a real level to start from, the ratios below would say
  // nothing about the release.
  ASSERT_GT(start, 0.2);
  for (int frames = 1; frames <= 6; ++frames) {
    PushSilence(analyzer, 2048);
    // One silent frame multiplies the power by 10^(-2048 / 6615) = 0.49. The spectrum is read
    // directly, since it moves on with the pushed frames without UpdateTables.
    const double expected = start * std::pow(10.0, -frames * 2048.0 / 6615.0);
    EXPECT_NEAR(analyzer.GetSpectrum()[100] / expected, 1.0, 1e-5) << frames << " frames";
  }
  // The instant curve follows in dB, the maximum (no peak reset) stays.
  ASSERT_TRUE(analyzer.UpdateTables());
  // Six frames take 10 * 12288 / 6615 = 18.6 dB off, which leaves about -24.6 dB.
  EXPECT_NEAR(Point(analyzer.GetInstantTable(), 100), -6.02 - 10 * 6 * 2048.0 / 6615.0, 0.1);
  EXPECT_NEAR(Point(analyzer.GetMaximumTable(), 100), -6.02, 0.1);
}

TEST(FFTAnalyzer, MaximumFallsByThePeakResetRate) {
  const double fs = 44100;
  double values[CSpectrumAnalyzerSettings::kParamCount] = {7, 100, 0, 0, 30, -120, 0};  // 30 dB/s, instant release
  Analyzer analyzer = MakeAnalyzer(fs, values);
  PushSine(analyzer, 2048, 100 * fs / 2048, fs);
  ASSERT_TRUE(analyzer.UpdateTables());
  const double peak = Point(analyzer.GetMaximumTable(), 100);
  PushSilence(analyzer, 4410);
  ASSERT_TRUE(analyzer.UpdateTables());
  // 4410 samples are 0.1 s, so 30 dB/s takes off 3 dB. The fall counts the samples pushed, not the
  // finished frames: two frames of 2048 would give only 2.79 dB.
  EXPECT_NEAR(Point(analyzer.GetMaximumTable(), 100), peak - 3.0, 1e-9);
  // 4410 samples hold two complete silent frames, and with no release time the instant curve drops
  // straight to the floor.
  EXPECT_EQ(Point(analyzer.GetInstantTable(), 100), -200);
}

TEST(FFTAnalyzer, ThresholdsHideQuietBins) {
  const double fs = 44100;
  struct Case {
    double absThreshold, relThreshold;  // dB, %
    bool loudVisible, quietVisible;
  };
  // Loud tone at -6 dB (bin 100), quiet tone at -46 dB (bin 300).
  const Case cases[] = {
      {-120, 0, true, true},    {-30, 0, true, false},
      {0, 0, false, false},     {-120, 90, true, false},  // 90 % of the way from -200 dB to -6 dB is about -25 dB
      {-120, 100, true, false},                           // only the loudest bin stays
  };
  for (const Case& c : cases) {
    double values[CSpectrumAnalyzerSettings::kParamCount] = {7, 100, 0, 300, 0, c.absThreshold, c.relThreshold};
    Analyzer analyzer = MakeAnalyzer(fs, values);
    for (int i = 0; i < 2048; ++i)
      analyzer.Push(static_cast<float>(std::sin(2 * std::numbers::pi * 100 * i / 2048) +
                                       0.01 * std::sin(2 * std::numbers::pi * 300 * i / 2048)));
    ASSERT_TRUE(analyzer.UpdateTables());
    // A hidden bin reads exactly the floor, so anything above -200 counts as visible.
    EXPECT_EQ(Point(analyzer.GetInstantTable(), 100) > -200, c.loudVisible) << c.absThreshold << " " << c.relThreshold;
    EXPECT_EQ(Point(analyzer.GetInstantTable(), 300) > -200, c.quietVisible) << c.absThreshold << " " << c.relThreshold;
  }
}

TEST(FFTAnalyzer, FrameKFirstCompletesAfterNPlusKHops) {
  // Four frames of 64 samples: frame k first completes after 64 + 16k samples, then every 64.
  Analyzer analyzer;
  analyzer.Configure(64, 4, 44100, 0, 0, 22000);
  std::vector<int> completions[4];
  for (int i = 1; i <= 64 * 3; ++i) {
    int before[4];
    // Positions are taken before the push: a frame standing at 63 of 64 is completed by the sample
    // that follows.
    for (int k = 0; k < 4; ++k) before[k] = analyzer.GetFramePosition(k);
    analyzer.Push(1.0f);
    for (int k = 0; k < 4; ++k)
      if (before[k] == 63) completions[k].push_back(i);
  }
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(completions[k], (k == 0 ? std::vector<int>{64, 128, 192} : std::vector<int>{64 + 16 * k, 128 + 16 * k}))
        << "frame " << k;
  // A constant input has its power at frequency zero, so bin 0 must have risen once frames
  // completed.
  EXPECT_GT(analyzer.GetSpectrum()[0], 0.0f);
}

TEST(FFTAnalyzer, ChangingTheSizeRestartsAtTheFloor) {
  const double fs = 44100;
  Analyzer analyzer = MakeAnalyzer(fs);
  PushSine(analyzer, 2048, 100 * fs / 2048, fs);
  ASSERT_TRUE(analyzer.UpdateTables());
  // One step more precision doubles the size from 2048 to 4096.
  double values[CSpectrumAnalyzerSettings::kParamCount] = {8, 100, 0, 300, 0, -120, 0};
  CSpectrumAnalyzerSettings settings;
  ASSERT_TRUE(settings.Compute(values, fs));
  analyzer.Configure(settings.size, settings.frames, fs, settings.attackSamples, settings.releaseSamples, 22000);
  EXPECT_EQ(analyzer.GetSize(), 4096);
  // No sample has been pushed since the change, yet the update must still succeed and overwrite
  // both curves. The old maximum of about -6 dB at bin 100 would show up here if it were carried
  // over.
  ASSERT_TRUE(analyzer.UpdateTables());
  for (int i = 0; i < analyzer.GetInstantTable().GetTable().GetCount(); ++i) {
    ASSERT_EQ(Point(analyzer.GetInstantTable(), i), -200) << i;
    ASSERT_EQ(Point(analyzer.GetMaximumTable(), i), -200) << i;
  }
}

TEST(FFTAnalyzer, TinySizesAreClampedAndPushAllocatesNothing) {
  Analyzer analyzer;
  // Zero size and zero frames are raised to the smallest usable values, 2 samples and 1 frame.
  analyzer.Configure(0, 0, 44100, 0, 0, 22000);
  EXPECT_EQ(analyzer.GetSize(), 2);
  EXPECT_EQ(analyzer.GetFrameCount(), 1);

  Analyzer big = MakeAnalyzer(44100);
  PushSilence(big, 4096);  // first transforms build the FFT tables
  // Counting starts only after the two warm-up frames above, so what the first transforms allocate
  // is left out.
  OrvelTest::AllocScope scope;
  // 8192 samples are four whole frames, so complete transforms run while allocations are counted,
  // not just the storing of samples.
  PushSine(big, 8192, 1000, 44100);
  PushSine(analyzer, 100, 1000, 44100);
  EXPECT_EQ(scope.Allocations(), 0u);
}

// The factor 0.05 comes from the release: 10 dB take half the release length, so 200 dB take 20 *
// 6615 = 132300 samples, plus two frames of 2048.
TEST(FFTAnalyzer, TailCoversReleaseAndMaximumFall) {
  // 2N + release length * |floor| * 0.05 = 4096 + 13230 * 200 * 0.05.
  EXPECT_EQ(MakeAnalyzer(44100).GetTailLength(), 136396);
  // With no release time only the fall of the maximum remains: 200 / 60 * 44100 = 147000 samples.
  double values[CSpectrumAnalyzerSettings::kParamCount] = {7, 100, 0, 0, 60, -120, 0};
  // 200 dB at 60 dB/s.
  EXPECT_EQ(MakeAnalyzer(44100, values).GetTailLength(), 4096 + 147000);
}

}  // namespace

// Hosts create instances from several threads at once: each length's window is made once, every analyzer of that
// length reads that one, and it holds the Hann window an analyzer made for itself before.
TEST(FFTAnalyzer, AnalyzersOfOneLengthShareOneWindowMadeOnceWhateverTheThreads) {
  constexpr int kThreads = 8;
  for (int N : {1 << 9, 1 << 12}) {
    SCOPED_TRACE(N);
    // Holds the threads back until all eight have arrived, so that their requests for the window
    // fall as close together as possible.
    std::latch start(kThreads);
    std::vector<const double*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        // Each thread writes only its own element and the vector is read after the joins, so no
        // lock is needed.
        seen[t] = Analyzer::SharedWindow(N);
      });
    for (std::thread& thread : threads) thread.join();
    for (const double* window : seen) ASSERT_EQ(window, seen[0]);
    // The divisor N - 1 makes the window symmetric, with both end points at 0. The comparison is
    // exact, so even a rounding difference in how the window is computed fails.
    for (int i = 0; i < N; ++i) ASSERT_EQ(seen[0][i], 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (N - 1))) << i;
    // Half the length must lead to a different window, so the sharing goes by length.
    EXPECT_NE(Analyzer::SharedWindow(N / 2), seen[0]);
  }
}

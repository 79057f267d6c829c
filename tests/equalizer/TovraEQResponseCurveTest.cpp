/*
 * Checks that the drawn response curve agrees with the kernel that filters the audio. The first
 * test takes the mono, stereo and dual filters through several rates and settings, comparing both
 * the live curve and a clone of it with a direct sum over the kernel's taps. The others use the
 * response object alone, where Prepare fixes rate and length, SetTaps supplies the kernel and
 * Clone makes the copy a reader draws from. The clone is held to a looser tolerance than the live
 * object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "dsp/properties/CFilterProperties.h"
#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeq/TovraEQResponse.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "math/functions/IFunction.h"
#include "tests/equalizer/TovraEQTestUtil.h"

using namespace PluginsFilters;
using namespace Orvel::Audio::DSP;
using TovraEQTest::KernelMagnitude;
using TovraEQTest::ToDecibels;

namespace {

using Settings = std::array<double, kTovraEQParamCount>;

// Each build's filter, where its first equalizer's parameters start and that equalizer's engine.
struct Build {
  const char* name;
  IFilter* (*make)();
  // Offset added to each parameter index; the dual filter's first equalizer starts at 1, the
  // others at 0.
  int firstParam;
  // Each build reaches its engine through a different cast, and the dual one goes through its left
  // inner filter. A wrong type makes the reference cast throw.
  const CTovraEQEngine& (*engine)(const IFilter&);
};

const Build kBuilds[] = {
    {"Mono", [] { return static_cast<IFilter*>(new CTovraEQ()); }, 0,
     [](const IFilter& f) -> const CTovraEQEngine& { return dynamic_cast<const CTovraEQ&>(f).GetEngine(); }},
    {"Stereo", [] { return static_cast<IFilter*>(new CTovraEQStereo()); }, 0,
     [](const IFilter& f) -> const CTovraEQEngine& { return dynamic_cast<const CTovraEQ&>(f).GetEngine(); }},
    {"Dual", [] { return static_cast<IFilter*>(new CDualTovraEQ()); }, 1,
     [](const IFilter& f) -> const CTovraEQEngine& {
       return dynamic_cast<const CDualTovraEQ&>(f).GetInnerFilter().GetLeftFilter().GetEngine();
     }},
};

// Gain, eight bands, Shape, Mode, Mix, Analysis.
const Settings kSettings[] = {
    {0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 1},
    {0, 0, 0, 0, 12, 0, 0, 0, 0, 1, 1, 100, 1},
    {3, -12, 6, 0, 15, -20, 3, 9, -6, 1, 0, 100, 1},
    {-2, 20, -20, 12, -8, 0, 18, -30, 10, 0, 1, 70, 1},
    {0, -40, 40, -40, 40, -40, 40, -40, 40, 1, 1, 100, 1},
};

// Writes one equalizer's parameters as a consecutive run from firstParam; whatever lies outside
// that run, such as the dual filter's other parameters, stays at its default.
void Apply(IFilter& filter, int firstParam, const Settings& settings) {
  CFilterProperties props;
  props.SetupFrom(filter);
  props.FillFromDefaults(filter);
  for (int i = 0; i < kTovraEQParamCount; ++i) props.GetParamsValues().Set(firstParam + i, settings[i]);
  filter.ApplyProperties(props);
}

}  // namespace

// What the editor draws (a copy of the curve) is the magnitude of the kernel the audio runs through, wherever it
// is within reach of a listener, for every build, rate and setting.
TEST(TovraEQResponseCurve, ReadersSeeTheKernelsOwnResponse) {
  for (const Build& build : kBuilds) {
    for (double rate : {22050.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
      std::unique_ptr<IFilter> filter(build.make());
      CFilterConfig config;
      config.applyDefaults = true;
      filter->Init(config, rate);
      for (const Settings& settings : kSettings) {
        SCOPED_TRACE(testing::Message() << build.name << ", " << rate << " Hz, setting " << (&settings - kSettings));
        Apply(*filter, build.firstParam, settings);
        filter->UpdateOutputCurves();
        // Each setting must raise the flag anew, which only works because it is cleared right
        // after the check.
        ASSERT_TRUE(filter->GetOutputCurvesDirty().Get(0).IsDirty());
        filter->GetOutputCurvesDirty().Get(0).Clear();
        const Orvel::Math::IFunction& response = filter->GetOutputCurvesValues().Get(0);
        const std::unique_ptr<Orvel::Math::IFunction> copy(response.Clone());
        const CTovraEQEngine& engine = build.engine(*filter);
        double worst = 0.0;
        // Steps of 2 percent give even coverage on a log axis. The upper end is half the rate when
        // that is below 20 kHz, so 22050 Hz stops at 11025.
        for (double f = 20.0; f <= std::min(20000.0, rate / 2); f *= 1.02) {
          const double kernel = ToDecibels(KernelMagnitude(engine.GetKernel(), engine.GetKernelLength(), f, rate));
          // The live curve is cut off at kFloor, so the reference is raised to the same floor; a
          // deep notch would otherwise count as an error.
          ASSERT_NEAR(response.GetValue(f), std::max(kernel, CTovraEQResponse::kFloor), 1e-6) << f << " Hz";
          // The copy is judged only where the kernel is above -40 dB; in deeper notches its
          // deviation is not counted.
          if (kernel > -40.0) worst = std::max(worst, std::abs(copy->GetValue(f) - kernel));
        }
        EXPECT_LT(worst, 0.02);
      }
    }
  }
}

TEST(TovraEQResponseCurve, SilentAndUnpreparedKernels) {
  CTovraEQResponse response;
  // Without a rate the curve reads 0 dB, unlike a prepared but silent kernel, which reads the -60
  // floor.
  EXPECT_EQ(response.GetValue(1000.0), 0.0) << "before any rate: no response";
  EXPECT_EQ(std::unique_ptr<Orvel::Math::IFunction>(response.Clone())->GetValue(1000.0), 0.0);

  response.Prepare(44100.0, 8);
  const std::vector<float> zeros(8, 0.0f);
  response.SetTaps(zeros.data());
  const std::unique_ptr<Orvel::Math::IFunction> copy(response.Clone());
  // Includes a negative frequency and one far above half the rate, which must also give the floor
  // and not an invalid number.
  for (double f : {0.0, 20.0, 1000.0, 22050.0, 1e9, -5.0}) {
    EXPECT_EQ(response.GetValue(f), -60.0) << f;
    EXPECT_EQ(copy->GetValue(f), -60.0) << f;
  }
  // The object already holds taps here, so a refused rate has to take it back to the state without
  // a response.
  response.Prepare(0.0, 8);
  EXPECT_EQ(response.GetValue(1000.0), 0.0) << "an unusable rate gives no response";
}

// The transform's tables are the process's, built by whichever reader first needs a length: editors of several
// instances reading at once, at lengths no one has read yet, each get the table one reader alone gets.
TEST(TovraEQResponseCurve, ReadersOnManyThreadsShareTheTransformTables) {
  constexpr int kLengths[] = {32, 64, 128};
  // Two responses for each length, so two threads can ask for the same table at once.
  std::vector<CTovraEQResponse> responses(2 * std::size(kLengths));
  // Sized for the longest length; the shorter responses are given the same pointer with their own
  // smaller length.
  std::vector<float> taps(128);
  for (size_t j = 0; j < taps.size(); ++j) taps[j] = 1.0f / static_cast<float>(j + 1);
  for (size_t r = 0; r < responses.size(); ++r) {
    responses[r].Prepare(48000.0, kLengths[r % std::size(kLengths)]);
    responses[r].SetTaps(taps.data());
  }
  std::vector<std::unique_ptr<Orvel::Math::IFunction>> copies(responses.size());
  std::vector<std::thread> readers;
  // The index is captured by value because the loop variable moves on while the threads run. Each
  // thread writes only its own element of a vector sized beforehand, so the results need no lock.
  for (size_t r = 0; r < responses.size(); ++r) readers.emplace_back([&, r] { copies[r].reset(responses[r].Clone()); });
  for (std::thread& reader : readers) reader.join();
  for (size_t r = 0; r < responses.size(); ++r) {
    SCOPED_TRACE(r);
    const std::unique_ptr<Orvel::Math::IFunction> alone(responses[r].Clone());
    for (double f : {0.0, 100.0, 1000.0, 10000.0, 24000.0}) {
      // Exact equality: a table built during the race must give the very same values as a clone
      // made later by one thread.
      EXPECT_EQ(copies[r]->GetValue(f), alone->GetValue(f)) << f;
      EXPECT_NEAR(copies[r]->GetValue(f), responses[r].GetValue(f), 0.05) << f;
    }
  }
}

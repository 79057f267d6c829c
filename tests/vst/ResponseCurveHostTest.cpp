// The response curve the editor draws against what sines played through the plug-in get, as a host drives it.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "math/functions/IFunction.h"
#include "tests/equalizer/TovraEQTestUtil.h"
#include "tests/vst/PlugFixture.h"

namespace VstTest {
namespace {

using PluginsFilters::kTovraEQParamCount;
using Settings = std::array<double, kTovraEQParamCount>;

struct HostBuild {
  const char* name;
  Orvel::Audio::DSP::IFilter* (*make)();
  // The host's index of the first equalizer's "Gain" (after "Bypass", and the Dual build's "Stereo Mode").
  int firstParam;
  // The Dual build's "Stereo Mode"; both channels carry the same tone, so mid/side plays it through channel 1.
  float stereoMode;
};

const HostBuild kHostBuilds[] = {
    {"Mono", [] { return static_cast<Orvel::Audio::DSP::IFilter*>(new PluginsFilters::CTovraEQ()); }, 1, 0.0f},
    {"Stereo", [] { return static_cast<Orvel::Audio::DSP::IFilter*>(new PluginsFilters::CTovraEQStereo()); }, 1, 0.0f},
    {"Dual L/R", [] { return static_cast<Orvel::Audio::DSP::IFilter*>(new PluginsFilters::CDualTovraEQ()); }, 2, 0.0f},
    {"Dual M/S", [] { return static_cast<Orvel::Audio::DSP::IFilter*>(new PluginsFilters::CDualTovraEQ()); }, 2, 1.0f},
};

// Gain (left at 0: the curve is the kernel's), eight bands, Shape, Mode, Mix, Analysis.
const Settings kHostSettings[] = {
    {0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 1},
    {0, 0, 0, 0, 12, 0, 0, 0, 0, 1, 1, 100, 1},
    {0, -12, 6, 0, 15, -20, 3, 9, -6, 0, 1, 80, 1},
};

class ResponseCurveHostTest : public PlugTest {
 protected:
  // The gain a steady tone of `frequency` comes out with, in dB, on the first output.
  double PlayTone(double frequency, double rate) {
    const int latency = effect->initialDelay;
    const int settle = 3 * latency + 1024;
    const int fit = std::max(8192, static_cast<int>(4.0 * rate / frequency));
    const int total = settle + fit;
    std::vector<float> x(static_cast<std::size_t>(total)), y(x.size()), other(x.size());
    for (int i = 0; i < total; ++i)
      x[i] = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * frequency / rate * i));
    std::vector<float> copy = x;
    for (int i = 0; i < total; i += kBlock) {
      float* ins[] = {x.data() + i, copy.data() + i};
      float* outs[] = {y.data() + i, other.data() + i};
      effect->processReplacing(effect, ins, outs, std::min(kBlock, total - i));
    }
    return TovraEQTest::ToDecibels(TovraEQTest::FitAmplitude(y, settle, total, frequency / rate) / 0.25);
  }

  static constexpr int kBlock = 1024;
};

TEST_F(ResponseCurveHostTest, TheCurveReadsWhatTonesThroughThePlugInGet) {
  const double tones[] = {20, 45, 60, 120, 200, 450, 1000, 1200, 1380, 3000, 7000, 12000, 16000, 20000};
  for (const HostBuild& build : kHostBuilds) {
    for (double rate : {44100.0, 48000.0, 96000.0}) {
      for (const Settings& settings : kHostSettings) {
        SCOPED_TRACE(testing::Message() << build.name << ", " << rate << " Hz, setting "
                                        << (&settings - kHostSettings));
        CreateWith(build.make());
        Dispatch(Vst::effOpen);
        Dispatch(Vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
        Dispatch(Vst::effSetBlockSize, 0, kBlock);
        if (build.firstParam == 2) effect->setParameter(effect, 1, build.stereoMode);
        for (int i = 0; i < kTovraEQParamCount; ++i) {
          const auto& info = plug->GetEngine().GetInputParamsInfos().Get(build.firstParam + i);
          const double normalized = (settings[i] - info.GetMin()) / (info.GetMax() - info.GetMin());
          effect->setParameter(effect, build.firstParam + i, static_cast<float>(normalized));
        }
        Dispatch(Vst::effMainsChanged, 0, 1);
        std::vector<double> played;
        for (double f : tones) played.push_back(PlayTone(f, rate));
        const std::unique_ptr<Orvel::Math::IFunction> curve(plug->GetEngine().GetOutputCurves().Get(0).CreateValue());
        ASSERT_NE(curve, nullptr);
        for (std::size_t k = 0; k < std::size(tones); ++k) {
          const double drawn = curve->GetValue(tones[k]);
          if (drawn <= -40.0) continue;
          EXPECT_NEAR(drawn, played[k], 0.25) << tones[k] << " Hz";
        }
        Dispatch(Vst::effClose);
        effect = nullptr;
      }
    }
  }
}

}  // namespace
}  // namespace VstTest

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dsp/filter/COutputDirty.h"
#include "dsp/properties/CFilterProperties.h"
#include "dsp/streams/CAudioStream.h"
#include "dsp/streams/CAudioStreams.h"
#include "dsp/streams/CDynamicAudioStreams.h"
#include "filters/dual/CDualTovraEQ.h"
#include "filters/stereo/CStereoTovraEQ.h"
#include "filters/tovraeq/TovraEQValues.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "tests/channels/FilterAutomation.h"
#include "tests/support/AllocCounter.h"

namespace {

using namespace Orvel::Audio::DSP;
using namespace PluginsFilters;
using ChannelsTest::CAutomation;

constexpr double kRate = 44100.0;
constexpr int kN = kTovraEQParamCount;

CFilterConfig Config(int maxBlock = 512) {
  CFilterConfig config;
  config.applyDefaults = true;
  config.maxBlockSize = maxBlock;
  config.variationsOrder = 1;
  return config;
}

std::vector<float> Noise(int count, unsigned seed) {
  std::vector<float> x(static_cast<size_t>(count));
  unsigned s = seed * 2654435761u + 1u;
  for (float& v : x) {
    s = s * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<int>(s >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
  }
  return x;
}

void Load(CDynamicAudioStreams& streams, int channel, const std::vector<float>& samples) {
  std::copy(samples.begin(), samples.end(), streams.GetStream(channel).GetSamples());
}

std::vector<float> Samples(CDynamicAudioStreams& streams, int channel, int n) {
  const float* s = streams.GetStream(channel).GetSamples();
  return std::vector<float>(s, s + n);
}

// One block: its length, the parameter changes it carries (per channel, in mono indices) and whether
// it is silent (through ProcessSilent).
struct Block {
  int samples;
  std::vector<std::pair<int, double>> left;
  std::vector<std::pair<int, double>> right;
  bool silent = false;
};

// Uneven lengths of every residue modulo 4, moves of gain, bands, "Shape", "Mode" and "Mix", and a
// silent stretch long enough for the filters to stop computing it.
const std::vector<Block>& Script() {
  static const std::vector<Block> blocks = {
      {256, {{kTovraEQFirstBand + 2, 9.0}}, {{kTovraEQFirstBand + 6, -12.0}}},
      {61, {{kTovraEQGain, -6.0}}, {}},
      {130, {}, {{kTovraEQFirstBand, 15.0}, {kTovraEQMix, 50.0}}},
      {7, {}, {}},
      {512, {}, {}, true},
      {512, {}, {}, true},
      {512, {{kTovraEQFirstBand + 4, 3.0}}, {}, true},
      {100, {{kTovraEQShape, 1.0}}, {{kTovraEQMode, 1.0}}},
      {3, {{kTovraEQFirstBand + 1, -20.0}}, {{kTovraEQGain, 4.0}}},
      {0, {{kTovraEQFirstBand + 3, 6.0}}, {}},
      {333, {}, {}},
  };
  return blocks;
}

// The mono equalizer stepping its ramps as the Stereo build's filter does (after samples 3, 7, 11, ...).
class CMonoWithStereoSteps : public CTovraEQ {
 public:
  explicit CMonoWithStereoSteps(bool stereoSteps = true) {
    if (stereoSteps) Engine().SetRampSteps(CTovraEQEngine::kStepAfterFourth);
  }
};

// Two mono equalizers, each driven with its channel's changes: the reference of the two-channel filters.
class CMonoPair {
 public:
  explicit CMonoPair(bool stereoSteps = false)
      : mFilters{CMonoWithStereoSteps(stereoSteps), CMonoWithStereoSteps(stereoSteps)} {
    for (int c = 0; c < 2; ++c) {
      mFilters[c].Init(Config(), kRate);
      mAutomation[c] = std::make_unique<CAutomation>(mFilters[c]);
    }
  }
  void Set(int channel, int index, double value) { mAutomation[channel]->Set(index, value); }
  std::vector<float> Run(int channel, const std::vector<float>& input, int n, bool silent) {
    CDynamicAudioStreams in, out;
    in.SetSize(1, n);
    out.SetSize(1, n);
    Load(in, 0, input);
    mAutomation[channel]->Run(in, out, n, silent);
    return Samples(out, 0, n);
  }
  int GetLatency() const { return mFilters[0].GetLatency(); }
  CTovraEQ& Filter(int channel) { return mFilters[channel]; }

 private:
  CMonoWithStereoSteps mFilters[2];
  std::unique_ptr<CAutomation> mAutomation[2];
};

TEST(StereoEqualizersTest, ProductInformationAndChannels) {
  struct Case {
    std::unique_ptr<IFilter> filter;
    const char* name;
    const char* version;
    const char* description;
    int params;
  };
  Case cases[] = {{std::make_unique<CStereoTovraEQ>(), "Stereo Tovra EQ", "5.0", "Stereo Linear phase EQ", 2 * kN},
                  {std::make_unique<CDualTovraEQ>(), "Corvane's Tovra EQ (Dual)", "2.0", "Dual Channel Linear Phase EQ",
                   2 * kN + 1},
                  {std::make_unique<CTovraEQStereo>(), "Tovra EQ (Stereo)", "5.0", "", kN}};
  for (const Case& c : cases) {
    const std::unique_ptr<IFilter> clone(c.filter->Clone());
    for (const IFilter* filter : {c.filter.get(), clone.get()}) {
      const IConstFilterProductInfo& info = filter->GetProductInfo();
      EXPECT_STREQ(info.GetVendor(), "Corvane Audio");
      EXPECT_STREQ(info.GetName(), c.name);
      EXPECT_STREQ(info.GetVersion(), c.version);
      EXPECT_STREQ(info.GetDescription(), c.description);
      EXPECT_EQ(info.GetCategory(), 9);
      EXPECT_EQ(filter->GetProcessInfo().GetInputs().GetCount(), 2) << c.name;
      EXPECT_EQ(filter->GetProcessInfo().GetOutputs().GetCount(), 2) << c.name;
      EXPECT_EQ(filter->GetInputParamsInfos().GetCount(), c.params) << c.name;
    }
  }
}

TEST(StereoEqualizersTest, DualListsEveryEqualizerListPerChannel) {
  CDualTovraEQ dual;
  CTovraEQ mono;
  const IConstParamInfos& params = dual.GetInputParamsInfos();
  EXPECT_STREQ(params.Get(0).GetName(), "Stereo Mode");
  for (int i = 0; i < kN; ++i) {
    const std::string name = TovraEQParamName(i);
    EXPECT_EQ(params.Get(1 + i).GetName(), name + " (1)");
    EXPECT_EQ(params.Get(1 + kN + i).GetName(), name + " (2)");
    EXPECT_EQ(params.Get(1 + kN + i).GetMax(), mono.GetInputParamsInfos().Get(i).GetMax());
    EXPECT_EQ(params.Get(1 + kN + i).GetDefault(), mono.GetInputParamsInfos().Get(i).GetDefault());
  }
  // The outputs of the mono equalizer, whatever they are, appear once per channel.
  auto expectDoubled = [](const auto& monoList, const auto& dualList) {
    const int n = monoList.GetCount();
    ASSERT_EQ(dualList.GetCount(), 2 * n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(dualList.Get(i).GetName(), std::string(monoList.Get(i).GetName()) + " (1)");
      EXPECT_EQ(dualList.Get(n + i).GetName(), std::string(monoList.Get(i).GetName()) + " (2)");
    }
  };
  expectDoubled(mono.GetOutputParamsInfos(), dual.GetOutputParamsInfos());
  expectDoubled(mono.GetGUIOutputParamsInfos(), dual.GetGUIOutputParamsInfos());
  expectDoubled(mono.GetOutputCurvesInfos(), dual.GetOutputCurvesInfos());
  EXPECT_EQ(dual.GetOutputCurvesValues().GetCount(), 2 * mono.GetOutputCurvesValues().GetCount());
  EXPECT_EQ(dual.GetGUIOutputParamsValues().GetCount(), 2 * mono.GetGUIOutputParamsValues().GetCount());
}

TEST(StereoEqualizersTest, AParameterOfChannelTwoReachesOnlyFilterTwo) {
  CDualTovraEQ dual;
  dual.Init(Config(), kRate);
  CStereoTovraEQ& stereo = dual.GetInnerFilter();
  CAutomation automation(dual);
  automation.Set(1 + kN + kTovraEQGain, 6.0);
  automation.Apply(false);
  EXPECT_EQ(stereo.GetLeftFilter().GetEngine().GetParams()[kTovraEQGain], 0.0);
  EXPECT_EQ(stereo.GetRightFilter().GetEngine().GetParams()[kTovraEQGain], 6.0);

  // Within a block: the left kernel stays as it was.
  const std::vector<float> leftKernel(
      stereo.GetLeftFilter().GetEngine().GetKernel(),
      stereo.GetLeftFilter().GetEngine().GetKernel() + stereo.GetLeftFilter().GetEngine().GetKernelLength());
  CDynamicAudioStreams in, out;
  in.SetSize(2, 64);
  out.SetSize(2, 64);
  Load(in, 0, Noise(64, 1));
  Load(in, 1, Noise(64, 2));
  automation.Set(1 + kN + kTovraEQFirstBand + 3, -10.0);
  automation.Run(in, out, 64);
  EXPECT_EQ(stereo.GetLeftFilter().GetEngine().GetParams()[kTovraEQFirstBand + 3], 0.0);
  EXPECT_EQ(stereo.GetRightFilter().GetEngine().GetParams()[kTovraEQFirstBand + 3], -10.0);
  EXPECT_EQ(std::vector<float>(stereo.GetLeftFilter().GetEngine().GetKernel(),
                               stereo.GetLeftFilter().GetEngine().GetKernel() + leftKernel.size()),
            leftKernel);
}

// A block's changes to the parameters of the Dual's two channels and of the mono pair.
void SetDualBlock(CAutomation& automation, CMonoPair& mono, const Block& block) {
  for (const auto& [index, value] : block.left) {
    automation.Set(1 + index, value);
    mono.Set(0, index, value);
  }
  for (const auto& [index, value] : block.right) {
    automation.Set(1 + kN + index, value);
    mono.Set(1, index, value);
  }
}

// A block of noise (silence when the block is silent) run in place through the automated filter and
// through the mono pair: bit for bit on both channels.
void RunAgainstMono(CAutomation& automation, CMonoPair& mono, const Block& block, unsigned& seed) {
  const int n = block.samples;
  std::vector<float> input[2] = {Noise(n, ++seed), Noise(n, ++seed)};
  CDynamicAudioStreams io;
  io.SetSize(2, n);
  for (int c = 0; c < 2; ++c) Load(io, c, block.silent ? std::vector<float>(n, 0.0f) : input[c]);
  automation.Run(io, io, n, block.silent);
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(Samples(io, c, n), mono.Run(c, input[c], n, block.silent)) << "channel " << c << " block of " << n;
  }
}

// Where a host puts its buffers: apart, or each output over the other channel's input.
enum class ELayout { kApart, kCrossed };

// The block through the automated filter with the buffers laid out so, against the mono pair: bit for bit.
void RunLaidOut(CAutomation& automation, CMonoPair& mono, const Block& block, unsigned& seed, ELayout layout) {
  const int n = block.samples;
  std::vector<float> input[2] = {Noise(n, ++seed), Noise(n, ++seed)};
  std::vector<float> a = block.silent ? std::vector<float>(n, 0.0f) : input[0];
  std::vector<float> b = block.silent ? std::vector<float>(n, 0.0f) : input[1];
  std::vector<float> c(n, 0.0f), d(n, 0.0f);
  const bool crossed = layout == ELayout::kCrossed;
  CAudioStream ins[2], outs[2];
  ins[0].Set(a.data(), n);
  ins[1].Set(b.data(), n);
  outs[0].Set(crossed ? b.data() : c.data(), n);
  outs[1].Set(crossed ? a.data() : d.data(), n);
  CAudioStreams in(2, ins, false), out(2, outs, false);
  automation.Run(in, out, n, block.silent);
  const std::vector<float>* results[2] = {crossed ? &b : &c, crossed ? &a : &d};
  for (int k = 0; k < 2; ++k)
    ASSERT_EQ(*results[k], mono.Run(k, input[k], n, block.silent)) << "channel " << k << " block of " << n;
}

// The Dual in left/right mode, run in place, against two mono equalizers: bit for bit.
TEST(StereoEqualizersTest, DualInLeftRightModeEqualsTwoMonoEqualizers) {
  CDualTovraEQ dual;
  dual.Init(Config(), kRate);
  CAutomation automation(dual);
  CMonoPair mono;
  unsigned seed = 10;
  for (const Block& block : Script()) {
    SetDualBlock(automation, mono, block);
    ASSERT_NO_FATAL_FAILURE(RunAgainstMono(automation, mono, block, seed));
  }
}

// The left/right Dual reads its inputs where they are: outputs apart from them, or each over the other channel's
// input, which is read before it is written.
TEST(StereoEqualizersTest, DualInLeftRightModeEqualsTwoMonoEqualizersWhereverTheBuffersAre) {
  for (const ELayout layout : {ELayout::kApart, ELayout::kCrossed}) {
    CDualTovraEQ dual;
    dual.Init(Config(), kRate);
    CAutomation automation(dual);
    CMonoPair mono;
    unsigned seed = 40;
    for (const Block& block : Script()) {
      SetDualBlock(automation, mono, block);
      ASSERT_NO_FATAL_FAILURE(RunLaidOut(automation, mono, block, seed, layout))
          << (layout == ELayout::kCrossed ? "crossed" : "apart");
    }
  }
}

// The Stereo build's filter: one parameter set on both channels equals the mono equalizer on each.
TEST(StereoEqualizersTest, StereoFilterEqualsTheMonoEqualizerOnEachChannel) {
  CTovraEQStereo stereo;
  stereo.Init(Config(), kRate);
  EXPECT_EQ(stereo.GetLatency(), CMonoPair().GetLatency());
  CAutomation automation(stereo);
  // Ramps step where the Stereo build's filter steps them; everything else is the mono equalizer's.
  CMonoPair mono(true);
  unsigned seed = 20;
  for (const Block& block : Script()) {
    for (const auto* changes : {&block.left, &block.right}) {
      for (const auto& [index, value] : *changes) {
        automation.Set(index, value);
        mono.Set(0, index, value);
        mono.Set(1, index, value);
      }
    }
    ASSERT_NO_FATAL_FAILURE(RunAgainstMono(automation, mono, block, seed));
  }
  EXPECT_EQ(stereo.GetEngine().GetChannelCount(), 2);
  // Each channel is metered as the mono equalizer meters it.
  stereo.ComputeOutputs();
  const int readings = mono.Filter(0).GetGUIOutputParamsValues().GetCount();
  ASSERT_EQ(stereo.GetGUIOutputParamsValues().GetCount(), 2 * readings);
  for (int c = 0; c < 2; ++c) {
    mono.Filter(c).ComputeOutputs();
    for (int i = 0; i < readings; ++i) {
      EXPECT_EQ(stereo.GetGUIOutputParamsValues().Get(c * readings + i),
                mono.Filter(c).GetGUIOutputParamsValues().Get(i));
    }
  }
}

// With flat bands both channels go through the same flat design, so the matrix must be transparent:
// each channel comes out as the flat equalizer alone gives it (the input delayed by the latency,
// through the design's half-sample main lobe). While a mode ramp passes through the kernel the
// matrix changes under it, which no decoder can undo exactly; following the encoder's modes delayed
// by the latency keeps that small (a decoder that did not would be off by the signal itself).
TEST(StereoEqualizersTest, DualMidSideWithFlatBandsDelaysTheInputAcrossModeSwitches) {
  CDualTovraEQ dual;
  dual.Init(Config(), kRate);
  const int latency = dual.GetLatency();
  const int span = dual.GetInnerFilter().GetLeftFilter().GetEngine().GetKernelLength();
  ASSERT_GT(latency, 0);
  CAutomation automation(dual);
  CMonoPair flat;
  // (block length, new mode or -1): each switch is ramped over its block, as the engine does.
  const std::vector<std::pair<int, double>> steps = {{300, -1.0}, {100, 1.0}, {700, -1.0}, {64, 0.0},
                                                     {600, -1.0}, {37, 1.0},  {900, -1.0}};
  double steady = 0.0;
  double moving = 0.0;
  int t = 0;
  int rampEnd = -1;
  unsigned seed = 30;
  for (const auto& [n, mode] : steps) {
    if (mode >= 0.0) automation.Set(0, mode);
    CDynamicAudioStreams in, out;
    in.SetSize(2, n);
    out.SetSize(2, n);
    std::vector<float> input[2] = {Noise(n, ++seed), Noise(n, ++seed)};
    for (int c = 0; c < 2; ++c) Load(in, c, input[c]);
    automation.Run(in, out, n);
    if (mode >= 0.0) rampEnd = t + n + span;
    for (int c = 0; c < 2; ++c) {
      const std::vector<float> expected = flat.Run(c, input[c], n, false);
      const std::vector<float> actual = Samples(out, c, n);
      for (int i = 0; i < n; ++i) {
        const double error = std::abs(static_cast<double>(actual[i]) - expected[i]);
        double& worst = t + i < rampEnd ? moving : steady;
        worst = std::max(worst, error);
      }
    }
    t += n;
  }
  EXPECT_EQ(dual.GetModeOffset(), 0.0);
  EXPECT_LT(steady, 2e-5);  // single-precision rounding of 256-tap sums through the matrix and back
  EXPECT_LT(moving, 0.1);   // white noise at full scale, ramps of 37 samples and more
}

TEST(StereoEqualizersTest, FirstAutomatedBlockAllocatesNothing) {
  CDualTovraEQ dual;
  CTovraEQStereo stereo;
  for (IFilter* filter : {static_cast<IFilter*>(&dual), static_cast<IFilter*>(&stereo)}) {
    filter->Init(Config(512), kRate);
    CAutomation automation(*filter);
    CDynamicAudioStreams in, out;
    in.SetSize(2, 512);
    out.SetSize(2, 512);
    Load(in, 0, Noise(512, 3));
    Load(in, 1, Noise(512, 4));
    const int last = filter->GetInputParamsInfos().GetCount() - 1;
    automation.Set(0, 1.0);
    automation.Set(2, 6.0);
    automation.Set(last - 4, -8.0);
    OrvelTest::AllocScope scope;
    automation.Run(in, out, 512);
    automation.Set(3, 5.0);
    automation.Run(in, out, 301);
    automation.Set(0, 0.0);
    automation.Run(in, out, 512, true);
    EXPECT_EQ(scope.Allocations(), 0u) << filter->GetProductInfo().GetName();
  }
}

// Variations with more difference orders than any state holds: every vector nudges every parameter.
class CDeepVariations : public ChannelsTest::CHandVariations {
 public:
  CDeepVariations(const IFilter& filter, int orders) : CHandVariations(filter, orders) {
    mCurrent.FillFromDefaults(filter);
    mNext.FillFromDefaults(filter);
    const int n = mCurrent.Params().GetCount();
    for (int i = 0; i < n; ++i) {
      mNext.Params().Set(i, filter.GetInputParamsInfos().Get(i).GetMax());
      mNext.Dirty(kParamsKind).Get(i).SetDirty();
    }
    for (int k = 0; k < orders; ++k) {
      mList.GetVector()[k].SetSize(n, true);
      for (int i = 0; i < n; ++i) mList.GetVector()[k].Set(i, 0.001);
    }
  }
};

TEST(StereoEqualizersTest, BadBlocksStayInBoundsAndDefined) {
  CDualTovraEQ dual;
  CStereoTovraEQ full;
  CTovraEQStereo stereo;
  for (IFilter* filter : {static_cast<IFilter*>(&dual), static_cast<IFilter*>(&full), static_cast<IFilter*>(&stereo)}) {
    const char* name = filter->GetProductInfo().GetName();
    filter->Init(Config(256), kRate);

    // More orders than the state holds.
    CDeepVariations deep(*filter, 4);
    CDynamicAudioStreams in, out;
    in.SetSize(2, 64);
    out.SetSize(2, 64);
    Load(in, 0, Noise(64, 5));
    Load(in, 1, Noise(64, 6));
    CProcessContext context;
    context.inputs = &in;
    context.outputs = &out;
    context.samplesCount = 64;
    context.variations = &deep;
    filter->Process(context);
    filter->ProcessSilent(context);
    for (int c = 0; c < 2; ++c) {
      for (float v : Samples(out, c, 64)) ASSERT_TRUE(std::isfinite(v)) << name;
    }

    // Fewer streams than channels, or none: no access past them.
    context.variations = nullptr;
    for (int streams : {1, 0}) {
      CDynamicAudioStreams fewIn, fewOut;
      fewIn.SetSize(streams, 64);
      fewOut.SetSize(streams, 64);
      if (streams > 0) Load(fewIn, 0, Noise(64, 7));
      context.inputs = &fewIn;
      context.outputs = &fewOut;
      filter->Process(context);
      filter->ProcessSilent(context);
      context.inputs = &in;
      filter->Process(context);
      context.inputs = &fewIn;
      context.outputs = &out;
      filter->Process(context);
      for (int c = 0; c < streams; ++c) {
        for (float v : Samples(fewOut, c, 64)) ASSERT_TRUE(std::isfinite(v)) << name;
      }
    }
    context.inputs = nullptr;
    context.outputs = nullptr;
    filter->Process(context);
    EXPECT_FALSE(filter->ProcessSilent(context)) << name;

    // A block longer than its streams: only what the streams hold is touched.
    CDynamicAudioStreams shortIn, shortOut;
    shortIn.SetSize(2, 16);
    shortOut.SetSize(2, 16);
    Load(shortIn, 0, Noise(16, 8));
    Load(shortIn, 1, Noise(16, 9));
    context.inputs = &shortIn;
    context.outputs = &shortOut;
    context.samplesCount = 64;
    filter->Process(context);
    filter->ProcessSilent(context);
    for (int c = 0; c < 2; ++c) {
      for (float v : Samples(shortOut, c, 16)) ASSERT_TRUE(std::isfinite(v)) << name;
    }
  }
}

}  // namespace

namespace {

// The gain each sample of a ramping block gets, relative to the starting gain: a "Gain" move alone leaves the
// kernel as it is, so the ratio to an unchanged twin is the ramp itself.
std::vector<double> GainRamp(IFilter& filter, IFilter& twin, int n) {
  std::vector<double> ratio;
  CDynamicAudioStreams in, a, b;
  for (IFilter* f : {&filter, &twin}) f->Init(Config(1024), kRate);
  CAutomation moving(filter), still(twin);
  in.SetSize(2, 1024);
  a.SetSize(2, 1024);
  b.SetSize(2, 1024);
  for (int c = 0; c < 2; ++c) Load(in, c, std::vector<float>(1024, 0.5f));
  // The history fills with the constant first, so that every output sample is the same but for the gain.
  moving.Run(in, a, 1024);
  still.Run(in, b, 1024);
  moving.Set(kTovraEQGain, 6.0);
  moving.Run(in, a, n);
  still.Run(in, b, n);
  const std::vector<float> x = Samples(a, 0, n), y = Samples(b, 0, n);
  for (int i = 0; i < n; ++i) ratio.push_back(static_cast<double>(x[i]) / y[i]);
  return ratio;
}

TEST(StereoEqualizersTest, StereoRampStepsAfterEveryFourthSampleAndMonoAfterTheFirstOfFour) {
  const double start = 1.0000228;  // both ends through the shared dB table
  const double target = 1.9953036 / start;
  for (int n : {64, 6, 10, 3, 1}) {
    CTovraEQStereo stereo, stereoTwin;
    CTovraEQ mono, monoTwin;
    const std::vector<double> s = GainRamp(stereo, stereoTwin, n);
    const std::vector<double> m = GainRamp(mono, monoTwin, n);
    for (int i = 0; i < n; ++i) {
      // Stereo: samples 4k .. 4k + 3 take step k (of 4/n each), so a short last group stays below the target.
      const int stereoSteps = i / 4;
      const double stereoGain = 1.0 + (target - 1.0) * std::min(4.0 * stereoSteps / n, 1.0);
      // Mono: a step follows samples 0, 4, 8, ..., and the one that would pass the target lands on it.
      const int monoSteps = (i + 3) / 4;
      const double monoGain = 1.0 + (target - 1.0) * std::min(4.0 * monoSteps / n, 1.0);
      EXPECT_NEAR(s[i], stereoGain, 2e-5) << "stereo, block of " << n << ", sample " << i;
      EXPECT_NEAR(m[i], monoGain, 2e-5) << "mono, block of " << n << ", sample " << i;
    }
    // Both end the block on the exact target.
    EXPECT_EQ(stereo.GetEngine().GetParams()[kTovraEQGain], 6.0);
    EXPECT_EQ(stereo.GetEngine().GetValues()[kTovraEQGain], mono.GetEngine().GetValues()[kTovraEQGain]);
  }
}

// The Stereo build's filter with its silent skip within reach, as the filter base calls it.
class CSkippingStereo : public CTovraEQStereo {
 public:
  using CTovraEQStereo::SkipSilentSamples;
};

TEST(StereoEqualizersTest, StereoSilentSkipClearsTheSecondHistoryAndAdvancesTheFirst) {
  CSkippingStereo stereo;
  stereo.Init(Config(512), kRate);
  CAutomation automation(stereo);
  CDynamicAudioStreams io;
  io.SetSize(2, 512);
  // Identical input on both channels gives identical output.
  const std::vector<float> x = Noise(512, 11);
  Load(io, 0, x);
  Load(io, 1, x);
  automation.Run(io, io, 512);
  ASSERT_EQ(Samples(io, 0, 512), Samples(io, 1, 512));
  // A skip of 16 samples: channel 1 keeps its older input behind 16 zeros, channel 2 keeps nothing.
  stereo.SkipSilentSamples(16);
  Load(io, 0, std::vector<float>(512, 0.0f));
  Load(io, 1, std::vector<float>(512, 0.0f));
  automation.Run(io, io, 64);
  const std::vector<float> first = Samples(io, 0, 64), second = Samples(io, 1, 64);
  double ringing = 0.0;
  for (float v : first) ringing += std::fabs(v);
  EXPECT_GT(ringing, 1e-3);
  EXPECT_EQ(second, std::vector<float>(64, 0.0f));

  // Through the filter base: once the tail has passed, silent blocks are skipped, and afterwards identical
  // input again gives identical output.
  int skipped = 0;
  const int blocks = stereo.GetTailLength() / 512 + 2;
  for (int block = 0; block < blocks && skipped == 0; ++block) {
    if (!automation.Run(io, io, 512, true)) ++skipped;
  }
  ASSERT_EQ(skipped, 1) << "the silent stretch was never skipped, tail " << stereo.GetTailLength();
  Load(io, 0, x);
  Load(io, 1, x);
  automation.Run(io, io, 512);
  EXPECT_EQ(Samples(io, 0, 512), Samples(io, 1, 512));
}

TEST(StereoEqualizersTest, EmptyBlocksAndMissingStreamsStillApplyTheFinalParameters) {
  CDualTovraEQ dual;
  CTovraEQStereo stereo;
  CTovraEQ mono;
  struct Case {
    const char* what;
    int streams;
    int samples;
    bool silent;
  };
  const Case cases[] = {{"0 samples", 2, 0, false},
                        {"0 silent samples", 2, 0, true},
                        {"one stream", 1, 64, false},
                        {"no stream", 0, 64, false}};
  for (IFilter* filter : {static_cast<IFilter*>(&dual), static_cast<IFilter*>(&stereo), static_cast<IFilter*>(&mono)}) {
    const CTovraEQ& first = filter == &dual     ? dual.GetInnerFilter().GetLeftFilter()
                            : filter == &stereo ? static_cast<const CTovraEQ&>(stereo)
                                                : mono;
    // The Dual filter's first equalizer parameter follows its "Stereo Mode".
    const int gain = filter == &dual ? 1 + kTovraEQGain : kTovraEQGain;
    double value = 0.0;
    for (const Case& c : cases) {
      filter->Init(Config(256), kRate);
      CAutomation automation(*filter);
      CDynamicAudioStreams io;
      const int streams = std::min(c.streams, filter->GetProcessInfo().GetInputs().GetCount());
      io.SetSize(streams, 64);
      value += 3.0;
      automation.Set(gain, value);
      automation.Run(io, io, c.samples, c.silent);
      EXPECT_EQ(first.GetEngine().GetParams()[kTovraEQGain], value)
          << filter->GetProductInfo().GetName() << ", " << c.what;
    }
  }
}

// What the engine tells a filter's spectrum flags when an editor reads them or none does.
void SetSpectraRead(IFilter& filter, bool read) {
  IDirtyFlags& flags = filter.GetOutputCurvesDirty();
  for (int i = 0; i < flags.GetCount(); ++i)
    if (auto* flag = dynamic_cast<COutputDirty*>(&flags.Get(i))) flag->SetRead(read);
}

}  // namespace

// A block without changes handed over as plain buffers gives what Process gives over streams of them, bit for bit,
// the meters included, in place or apart; while a spectrum is read the equalizer refuses it and touches nothing.
TEST(StereoEqualizersTest, PlainBlocksGiveWhatProcessGives) {
  struct Case {
    const char* name;
    std::unique_ptr<IFilter> (*make)();
    int channels;
    int band;     // a band parameter's index
    double mode;  // "Stereo Mode" of the Dual filter (parameter 0), or -1
    bool read;    // whether the spectra are read (the Dual filter's halves analyse plain samples too)
  };
  const auto mono = [] { return std::unique_ptr<IFilter>(new CTovraEQ); };
  const auto stereo = [] { return std::unique_ptr<IFilter>(new CTovraEQStereo); };
  const auto dual = [] { return std::unique_ptr<IFilter>(new CDualTovraEQ); };
  const Case cases[] = {
      {"mono", mono, 1, kTovraEQFirstBand, -1, false},
      {"stereo", stereo, 2, kTovraEQFirstBand, -1, false},
      {"dual left/right", dual, 2, 1 + kTovraEQFirstBand, 0, false},
      {"dual mid/side", dual, 2, 1 + kTovraEQFirstBand, 1, false},
      {"dual mid/side read", dual, 2, 1 + kTovraEQFirstBand, 1, true},
  };
  for (const Case& c : cases) {
    for (const bool inPlace : {false, true}) {
      std::unique_ptr<IFilter> streamed = c.make(), plain = c.make();
      unsigned seed = 70;
      for (IFilter* filter : {streamed.get(), plain.get()}) {
        filter->Init(Config(), kRate);
        SetSpectraRead(*filter, c.read);
        CAutomation automation(*filter);
        automation.Set(c.band + 2, 9.0);
        if (c.mode >= 0) automation.Set(0, c.mode);
        CDynamicAudioStreams in, out;
        in.SetSize(c.channels, 64);
        out.SetSize(c.channels, 64);
        for (int ch = 0; ch < c.channels; ++ch) Load(in, ch, Noise(64, seed + ch));
        automation.Run(in, out, 64);
      }
      for (const int n : {64, 7, 512, 1, 333}) {
        std::vector<std::vector<float>> input(2), a(2), b(2);
        for (int ch = 0; ch < c.channels; ++ch) {
          input[ch] = Noise(n, ++seed);
          a[ch] = inPlace ? input[ch] : std::vector<float>(n, 3.0f);
          b[ch] = a[ch];
        }
        std::vector<float> streamedInput[2] = {input[0], input[1]};
        CAudioStream ins[2], outs[2];
        for (int ch = 0; ch < c.channels; ++ch) {
          ins[ch].Set(inPlace ? a[ch].data() : streamedInput[ch].data(), n);
          outs[ch].Set(a[ch].data(), n);
        }
        CAudioStreams inStreams(c.channels, ins, false), outStreams(c.channels, outs, false);
        CProcessContext context;
        context.inputs = &inStreams;
        context.outputs = &outStreams;
        context.samplesCount = n;
        streamed->Process(context);
        const float* inBuffers[2];
        float* outBuffers[2];
        for (int ch = 0; ch < c.channels; ++ch) {
          inBuffers[ch] = inPlace ? b[ch].data() : input[ch].data();
          outBuffers[ch] = b[ch].data();
        }
        ASSERT_TRUE(plain->ProcessPlain(inBuffers, c.channels, outBuffers, c.channels, n)) << c.name << " " << n;
        for (int ch = 0; ch < c.channels; ++ch)
          ASSERT_EQ(b[ch], a[ch]) << c.name << (inPlace ? " in place " : " apart ") << n << " channel " << ch;
      }
      streamed->ComputeOutputs();
      plain->ComputeOutputs();
      const IConstDoubleValues& meters = streamed->GetGUIOutputParamsValues();
      ASSERT_EQ(plain->GetGUIOutputParamsValues().GetCount(), meters.GetCount());
      for (int i = 0; i < meters.GetCount(); ++i)
        EXPECT_EQ(plain->GetGUIOutputParamsValues().Get(i), meters.Get(i)) << c.name << " reading " << i;
    }
  }

  CTovraEQStereo stereoFilter;
  stereoFilter.Init(Config(), kRate);
  SetSpectraRead(stereoFilter, false);
  auto* spectrum = dynamic_cast<COutputDirty*>(&stereoFilter.GetOutputCurvesDirty().Get(CTovraEQ::kSpectrumCurve + 1));
  ASSERT_NE(spectrum, nullptr);
  spectrum->SetRead(true);
  std::vector<float> left = Noise(64, 1), right = Noise(64, 2);
  const std::vector<float> given[2] = {left, right};
  const float* inBuffers[2] = {left.data(), right.data()};
  float* outBuffers[2] = {left.data(), right.data()};
  EXPECT_FALSE(stereoFilter.ProcessPlain(inBuffers, 2, outBuffers, 2, 64));
  EXPECT_EQ(left, given[0]);
  EXPECT_EQ(right, given[1]);
}

/*
 * Checks how a pair of mono filters behaves as one stereo filter, using a fake mono filter whose
 * tail, delay, pacing and silence handling the tests can set. Plain shares one parameter set
 * between the channels, Full gives the channels their own, and Dual wraps Full and adds a switch
 * between left-right and mid-side. CAutomation sets parameters by index and runs blocks through a
 * filter, carrying values from one block to the next. The fake's static delay is shared state:
 * tests set it before Init and put it back to 3 afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/containers/TDynamicCollection.h"
#include "datamodel/objects/IParamValueToText.h"
#include "dsp/channels/TFullStereoFromMonoFilter.h"
#include "dsp/channels/TMSLRFromStereoFilter.h"
#include "dsp/properties/CFilterPropertiesVariations.h"
#include "dsp/streams/CAudioStream.h"
#include "dsp/streams/CAudioStreams.h"
#include "dsp/streams/CDynamicAudioStreams.h"
#include "tests/channels/FakeMonoFilter.h"
#include "tests/channels/FilterAutomation.h"
#include "tests/support/AllocCounter.h"

namespace ChannelsTest {
namespace {

using Plain = TStereoFromMonoFilter<CFakeMono>;
using Full = TFullStereoFromMonoFilter<CFakeMono>;
using Dual = TMSLRFromStereoFilter<Full>;

// Gain and Offset of the fake. Index arithmetic rests on it: in the Dual, parameter i of channel c
// sits at 1 + c * kMonoParams + i, so the second channel's Offset is 1 + 2 + 1 = 4.
constexpr int kMonoParams = 2;

// Takes any list that offers GetCount and Get(i).GetName(), so parameters, GUI outputs and curves
// share it. The names become std::string to make EXPECT_EQ compare text rather than pointers.
template <class V>
std::vector<std::string> StereoNames(const V& infos) {
  std::vector<std::string> names;
  for (int i = 0; i < infos.GetCount(); ++i) names.emplace_back(infos.Get(i).GetName());
  return names;
}

CFilterConfig Config(int maxBlock = 512, bool defaults = true) {
  CFilterConfig config;
  config.applyDefaults = defaults;
  config.maxBlockSize = maxBlock;
  // One order of increments per block; the lastOrders check and the four-order case further down
  // are relative to this.
  config.variationsOrder = 1;
  return config;
}

// Draws from the caller's generator channel by channel, so a fixed seed repeats the same signal
// while successive blocks go on with fresh samples.
void FillStereo(CDynamicAudioStreams& streams, int channels, int n, std::mt19937& random) {
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  streams.SetSize(channels, n);
  for (int c = 0; c < channels; ++c) {
    for (int i = 0; i < n; ++i) streams.GetStream(c).GetSamples()[i] = d(random);
  }
}

// The Dual replaces (L) and (R) by (1) and (2), since in mid-side mode its channels do not carry
// left and right. Its own parameter adds one entry to the inputs but none to the GUI outputs or
// curves.
TEST(StereoFiltersTest, ListsAreDoubledThenRelabelled) {
  Full full;
  EXPECT_EQ(StereoNames(full.GetInputParamsInfos()),
            (std::vector<std::string>{"Gain (L)", "Offset (L)", "Gain (R)", "Offset (R)"}));
  EXPECT_EQ(StereoNames(full.GetOutputCurvesInfos()),
            (std::vector<std::string>{"Frequency Response (Gain) (L)", "Spectrum (L)", "Frequency Response (Gain) (R)",
                                      "Spectrum (R)"}));
  EXPECT_EQ(full.GetProcessInfo().GetInputs().GetCount(), 2);
  EXPECT_EQ(full.GetProcessInfo().GetOutputs().GetCount(), 2);

  Dual dual;
  EXPECT_EQ(StereoNames(dual.GetInputParamsInfos()),
            (std::vector<std::string>{"Stereo Mode", "Gain (1)", "Offset (1)", "Gain (2)", "Offset (2)"}));
  EXPECT_EQ(StereoNames(dual.GetGUIOutputParamsInfos()),
            (std::vector<std::string>{"Peak (1)", "Peak Hold (1)", "Peak (2)", "Peak Hold (2)"}));
  EXPECT_EQ(StereoNames(dual.GetOutputCurvesInfos()),
            (std::vector<std::string>{"Frequency Response (Gain) (1)", "Spectrum (1)", "Frequency Response (Gain) (2)",
                                      "Spectrum (2)"}));
  const auto& mode = dual.GetInputParamsInfos().Get(0);
  EXPECT_STREQ(mode.GetDescription(), "Left-Right or Mid-Side");
  EXPECT_EQ(Orvel::DataModel::Objects::ValueToString(*mode.GetValueToText(), 0.0), "Stereo");
  EXPECT_EQ(Orvel::DataModel::Objects::ValueToString(*mode.GetValueToText(), 1.0), "Mid-Side");

  // With true the mode parameter goes behind the channels' parameters, which moves every channel
  // index down by one. A clone has to keep that placement, or indices valid for the original would
  // hit other parameters.
  Dual last(true);
  EXPECT_EQ(StereoNames(last.GetInputParamsInfos()),
            (std::vector<std::string>{"Gain (1)", "Offset (1)", "Gain (2)", "Offset (2)", "Stereo Mode"}));
  std::unique_ptr<IFilter> copy(last.Clone());
  EXPECT_EQ(StereoNames(copy->GetInputParamsInfos()), StereoNames(last.GetInputParamsInfos()));
}

TEST(StereoFiltersTest, TailAndLatencyCombineBothChannels) {
  struct Case {
    int left, right, tail;
  };
  // A tail of -1 on either side wins over any finite length, which a plain maximum would get
  // wrong: max(100, -1) is 100, yet -1 is expected. Two finite tails give the longer one, in
  // either order.
  for (const Case& c : {Case{100, -1, -1}, Case{-1, 100, -1}, Case{100, 300, 300}, Case{300, 100, 300}}) {
    Plain plain;
    plain.GetLeftFilter().tail = c.left;
    plain.GetRightFilter().tail = c.right;
    EXPECT_EQ(plain.GetTailLength(), c.tail) << c.left << " " << c.right;
  }
  CFakeMono::sDelay = 128;
  Plain plain;
  plain.GetLeftFilter().Init(Config(), 44100.0);
  // The delay changes between the two Init calls, so the channels end up with 128 and 64. Setting
  // it to 3 before asking shows that latency was taken at Init, and the pair reports the larger
  // value.
  CFakeMono::sDelay = 64;
  plain.GetRightFilter().Init(Config(), 44100.0);
  CFakeMono::sDelay = 3;
  EXPECT_EQ(plain.GetLatency(), 128);
}

TEST(StereoFiltersTest, OutputPacingCombinesBothChannels) {
  Plain plain;
  EXPECT_EQ(plain.GetOutputDataSync(), nullptr) << "neither channel paces its outputs";
  COutputDataSync left, right;
  left.SetSampleRate(44100.0);
  right.SetSampleRate(44100.0);
  // Only the right channel paces: the pair still does, through it alone.
  plain.GetRightFilter().sync = &right;
  IOutputDataSync* both = plain.GetOutputDataSync();
  ASSERT_NE(both, nullptr);
  // The pair hands out an object of its own even when a single channel paces, so a caller can keep
  // the pointer while channels join in later.
  EXPECT_NE(both, static_cast<IOutputDataSync*>(&right));
  both->SetRefreshRate(50.0);
  EXPECT_EQ(right.GetRefreshRate(), 50.0);

  plain.GetLeftFilter().sync = &left;
  EXPECT_EQ(plain.GetOutputDataSync(), both);
  // Written through the pair, the rate must reach both channels: 44100 / 25 = 1764 samples.
  both->SetRefreshRate(25.0);  // 1764 samples per refresh at 44.1 kHz
  EXPECT_EQ(left.GetRefreshRate(), 25.0);
  EXPECT_EQ(right.GetRefreshRate(), 25.0);
  both->Reset();
  EXPECT_FALSE(both->IsReady());
  // Feeding the right pacer directly leaves the left one short of its refresh, so the pair's
  // readiness can come from the right alone.
  right.AddSamples(1764);
  EXPECT_FALSE(left.IsReady());
  EXPECT_TRUE(both->IsReady()) << "due when either channel is";
  // Now the left runs at 100 and the right still at 25, so the pair has two different rates to
  // choose from.
  left.SetRefreshRate(100.0);
  EXPECT_EQ(both->GetRefreshRate(), 100.0) << "the faster of the two";
  both->Reset();
  EXPECT_FALSE(left.IsReady() || right.IsReady());

  // A copy follows its own filters (the fake's pacing is not copied with it).
  Plain copy(plain);
  EXPECT_EQ(copy.GetOutputDataSync(), nullptr);
  // Pacing the copy's left filter must bring up a pacer belonging to the copy; sharing the
  // original's would tie two independent filters together.
  copy.GetLeftFilter().sync = &left;
  ASSERT_NE(copy.GetOutputDataSync(), nullptr);
  EXPECT_NE(copy.GetOutputDataSync(), both);
}

TEST(StereoFiltersTest, SilentBlocksReachBothChannels) {
  struct Case {
    bool left, right, computed;
  };
  // The result is an OR of both channels, but it must not short-circuit. In the case {true, false}
  // a plain || would stop after the left filter and leave the right one's silentBlocks at 0.
  for (const Case& c : {Case{false, true, true}, Case{true, false, true}, Case{false, false, false}}) {
    Full full;
    full.Init(Config(), 44100.0);
    full.GetLeftFilter().computesSilence = c.left;
    full.GetRightFilter().computesSilence = c.right;
    CDynamicAudioStreams out;
    out.SetSize(2, 8);
    CProcessContext context;
    context.outputs = &out;
    context.samplesCount = 8;
    EXPECT_EQ(full.ProcessSilent(context), c.computed);
    EXPECT_EQ(full.GetLeftFilter().silentBlocks, 1);
    EXPECT_EQ(full.GetRightFilter().silentBlocks, 1);
  }
}

TEST(StereoFiltersTest, AParameterOfOneChannelReachesOnlyThatChannel) {
  // Plain: one set for both channels.
  Plain plain;
  plain.Init(Config(), 44100.0);
  CAutomation shared(plain);
  shared.Set(0, 2.0);
  shared.Apply();
  EXPECT_EQ(plain.GetLeftFilter().GetGain(), 2.0);
  EXPECT_EQ(plain.GetRightFilter().GetGain(), 2.0);

  // Full and Dual: index N + i (behind "Stereo Mode" for the Dual) is the right filter's i.
  Full full;
  Dual dual;
  struct Target {
    // Automation goes in through filter, while the channels are inspected through stereo; for the
    // Dual these are the outer filter and the one inside it. The first mono parameter sits at
    // index first.
    IFilter* filter;
    Full* stereo;
    int first;
  };
  for (const Target& t : {Target{&full, &full, 0}, Target{&dual, &dual.GetInnerFilter(), 1}}) {
    t.filter->Init(Config(), 44100.0);
    CAutomation automation(*t.filter);
    automation.Apply();
    // Taken after the initial Apply, so that a later difference can come only from the right
    // channel's change.
    const int leftApplied = t.stereo->GetLeftFilter().applied;
    // Index 3 for Full and 4 for Dual, the right channel's Offset in both lists.
    automation.Set(t.first + kMonoParams + 1, 0.25);
    automation.Apply(false);
    EXPECT_EQ(t.stereo->GetLeftFilter().applied, leftApplied);
    EXPECT_EQ(t.stereo->GetLeftFilter().GetOffset(), 0.0);
    EXPECT_EQ(t.stereo->GetRightFilter().GetOffset(), 0.25);

    // Within a block the channel that did not move sees no increments at all.
    CDynamicAudioStreams in, out;
    std::mt19937 random(3);
    FillStereo(in, 2, 16, random);
    out.SetSize(2, 16);
    // This time the right channel's Gain moves during a block, which needs one order of increments
    // there and none on the left.
    automation.Set(t.first + kMonoParams, 3.0);
    automation.Run(in, out, 16);
    EXPECT_EQ(t.stereo->GetLeftFilter().lastOrders, 0);
    EXPECT_EQ(t.stereo->GetRightFilter().lastOrders, 1);
    EXPECT_EQ(t.stereo->GetLeftFilter().GetGain(), 1.0);
    EXPECT_EQ(t.stereo->GetRightFilter().GetGain(), 3.0);
  }
}

// Blocks of uneven lengths with parameter moves in some of them.
struct Step {
  int samples;
  std::vector<std::pair<int, double>> changes;  // index in the Dual's list
};

// In left-right mode the Dual must match two separate mono filters sample for sample. The same
// changes and the same input go to both sides, in blocks from 1 to 200 samples.
TEST(StereoFiltersTest, LeftRightModeEqualsTwoMonoFilters) {
  const std::vector<Step> steps = {
      {64, {}},       {37, {{1, 0.5}}}, {128, {{3, 2.0}, {4, 0.1}}}, {5, {}}, {200, {{1, 1.5}, {2, -0.2}, {3, 0.0}}},
      {1, {{4, 0.0}}}};
  Dual dual;
  dual.Init(Config(), 48000.0);
  CAutomation dualAutomation(dual);
  CFakeMono mono[2];
  std::vector<std::unique_ptr<CAutomation>> monoAutomation;
  for (auto& m : mono) {
    m.Init(Config(), 48000.0);
    monoAutomation.emplace_back(std::make_unique<CAutomation>(m));
  }
  std::mt19937 random(11);
  for (const Step& step : steps) {
    for (const auto& [index, value] : step.changes) {
      dualAutomation.Set(index, value);
      // Maps a Dual index to a channel and a mono index: 4 gives channel (4 - 1) / 2 = 1 and
      // parameter (4 - 1) % 2 = 1. Index 0, the mode, must stay out of these steps, because -1 % 2
      // is -1 in C++.
      const int channel = (index - 1) / kMonoParams;
      monoAutomation[channel]->Set((index - 1) % kMonoParams, value);
    }
    CDynamicAudioStreams in, out, monoIn[2], monoOut[2];
    FillStereo(in, 2, step.samples, random);
    out.SetSize(2, step.samples);
    dualAutomation.Run(in, out, step.samples);
    for (int c = 0; c < 2; ++c) {
      monoIn[c].SetSize(1, step.samples);
      monoOut[c].SetSize(1, step.samples);
      std::copy_n(in.GetStream(c).GetSamples(), step.samples, monoIn[c].GetStream(0).GetSamples());
      monoAutomation[c]->Run(monoIn[c], monoOut[c], step.samples);
      for (int i = 0; i < step.samples; ++i) {
        // Exact equality on purpose: left-right mode may not add even rounding to what the mono
        // filters produce.
        ASSERT_EQ(out.GetStream(c).GetSamples()[i], monoOut[c].GetStream(0).GetSamples()[i])
            << "channel " << c << " sample " << i;
      }
    }
  }
}

// With both channels at their default gain and offset, encoding to mid-side and back gives the
// input again. The output must then be the delayed input, with no step or gap where the mode
// switches.
TEST(StereoFiltersTest, MidSideOfFlatChannelsDelaysTheInputAcrossModeSwitches) {
  for (int latency : {0, 3, 40}) {
    CFakeMono::sDelay = latency;
    Dual dual;
    dual.Init(Config(64), 44100.0);
    CFakeMono::sDelay = 3;
    CAutomation automation(dual);
    // Several blocks are shorter than the 40-sample latency, so samples from before a switch are
    // still on their way when the next switch arrives.
    const std::vector<Step> steps = {{7, {}},          {9, {{0, 1.0}}}, {64, {}}, {4, {{0, 0.0}}},
                                     {13, {{0, 1.0}}}, {1, {{0, 0.0}}}, {50, {}}};
    // Whole signals are gathered because the delay crosses block borders. With latency 3,
    // output[7], the first sample of the second block, is input[4] from the first.
    std::vector<float> input[2], output[2];
    std::mt19937 random(5);
    for (const Step& step : steps) {
      for (const auto& [index, value] : step.changes) automation.Set(index, value);
      CDynamicAudioStreams in, out;
      FillStereo(in, 2, step.samples, random);
      out.SetSize(2, step.samples);
      automation.Run(in, out, step.samples);
      for (int c = 0; c < 2; ++c) {
        input[c].insert(input[c].end(), in.GetStream(c).GetSamples(), in.GetStream(c).GetSamples() + step.samples);
        output[c].insert(output[c].end(), out.GetStream(c).GetSamples(), out.GetStream(c).GetSamples() + step.samples);
      }
    }
    for (int c = 0; c < 2; ++c) {
      for (size_t t = 0; t < output[c].size(); ++t) {
        // Until the latency has passed there is no input to compare with, and silence is expected.
        const float expected = t >= static_cast<size_t>(latency) ? input[c][t - latency] : 0.0f;
        ASSERT_NEAR(output[c][t], expected, 2e-6f) << "latency " << latency << " channel " << c << " at " << t;
      }
    }
    // The offset is the mode value minus 1: -1 in left-right mode, where these steps end, and 0 in
    // mid-side.
    EXPECT_EQ(dual.GetModeOffset(), 0.0 - 1.0);
  }
}

// Blocks of one steady mode take a whole-block path for contiguous streams; interleaved streams take the
// per-sample one. Both give the same bits, across ramped mode switches and steady stretches of every length.
TEST(StereoFiltersTest, SteadyModeBlocksEqualThePerSampleMatrixToTheBit) {
  for (int latency : {0, 3, 40}) {
    CFakeMono::sDelay = latency;
    Dual contiguous, interleaved;
    contiguous.Init(Config(), 44100.0);
    interleaved.Init(Config(), 44100.0);
    CFakeMono::sDelay = 3;
    CAutomation automationA(contiguous), automationB(interleaved);
    const std::vector<Step> steps = {{64, {}}, {9, {{0, 1.0}}}, {64, {}}, {30, {}},         {4, {{0, 0.0}}},
                                     {41, {}}, {1, {}},         {64, {}}, {13, {{0, 1.0}}}, {100, {}}};
    std::mt19937 random(17);
    for (const Step& step : steps) {
      // Both filters get the same change before the same block, so any difference comes from the
      // stream layout.
      for (const auto& [index, value] : step.changes) automationA.Set(index, value), automationB.Set(index, value);
      const int n = step.samples;
      CDynamicAudioStreams in, out;
      FillStereo(in, 2, n, random);
      out.SetSize(2, n);
      automationA.Run(in, out, n);
      // The same samples as two channels of one interleaved buffer each way.
      std::vector<float> inBuffer(2 * static_cast<size_t>(n) + 1), outBuffer(2 * static_cast<size_t>(n) + 1);
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i) inBuffer[2 * i + c] = in.GetStream(c).GetSamples()[i];
      CAudioStream* inViews = new CAudioStream[2];
      CAudioStream* outViews = new CAudioStream[2];
      for (int c = 0; c < 2; ++c) {
        // Channel c starts at element c and steps by 2. Its span of 2 * n elements makes channel 1
        // end one past the interleaved data, hence the extra float in the buffers: for n = 4 it
        // covers elements 1 to 8 of 9.
        inViews[c].Set(inBuffer.data() + c, 2 * n, 2);
        outViews[c].Set(outBuffer.data() + c, 2 * n, 2);
      }
      CAudioStreams inB(2, inViews, true), outB(2, outViews, true);
      automationB.Run(inB, outB, n);
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(out.GetStream(c).GetSamples()[i], outBuffer[2 * i + c])
              << "latency " << latency << " channel " << c << " sample " << i;
    }
  }
}

TEST(StereoFiltersTest, MidSideRoutesMidAndSideThroughTheirOwnChannels) {
  // Without latency, output sample i can be compared with input sample i directly.
  CFakeMono::sDelay = 0;
  Dual dual;
  dual.Init(Config(), 44100.0);
  CFakeMono::sDelay = 3;
  CAutomation automation(dual);
  automation.Set(0, 1.0);                // mid/side, set at once
  // Index 3 is the second channel's Gain, which scales the side signal in this mode. With side at
  // 0, left = mid + side and right = mid - side both become mid: inputs 0.8 and 0.2 give 0.5
  // twice.
  automation.Set(1 + kMonoParams, 0.0);  // no side
  automation.Apply();
  // Applied outside a block, the mode is in place before the first sample, so no ramp disturbs the
  // comparison.
  EXPECT_EQ(dual.GetModeOffset(), 0.0);
  CDynamicAudioStreams in, out;
  std::mt19937 random(9);
  FillStereo(in, 2, 32, random);
  out.SetSize(2, 32);
  automation.Run(in, out, 32);
  for (int i = 0; i < 32; ++i) {
    const float mid = (in.GetStream(0).GetSamples()[i] + in.GetStream(1).GetSamples()[i]) * 0.5f;
    EXPECT_NEAR(out.GetStream(0).GetSamples()[i], mid, 1e-6f);
    EXPECT_NEAR(out.GetStream(1).GetSamples()[i], mid, 1e-6f);
  }
}

// Variations carrying more increment vectors than the mode state holds.
class CDeepVariations : public CHandVariations {
 public:
  // The base sets up the lists; the body then aims the mode (index 0) at 1.0, marks it as changed
  // and gives all orders a difference of 0.01 for the mode and 0 for the other parameters.
  CDeepVariations(const IFilter& filter, int orders) : CHandVariations(filter, orders) {
    const int n = mCurrent.Params().GetCount();
    mNext.Params().Set(0, 1.0);
    mNext.Dirty(kParamsKind).Get(0).SetDirty();
    for (int k = 0; k < orders; ++k) {
      mList.GetVector()[k].SetSize(n, true);
      for (int i = 0; i < n; ++i) mList.GetVector()[k].Set(i, i == 0 ? 0.01 : 0.0);
    }
  }
};

TEST(StereoFiltersTest, BadContextsLeaveOutputsDefined) {
  Dual dual;
  dual.Init(Config(), 44100.0);
  Full full;
  full.Init(Config(), 44100.0);
  // The casts are needed because a braced list of Dual* and Full* has no common element type to
  // deduce.
  for (IFilter* filter : {static_cast<IFilter*>(&dual), static_cast<IFilter*>(&full)}) {
    // Too few streams: nothing is touched.
    CDynamicAudioStreams in, out;
    std::mt19937 random(1);
    FillStereo(in, 1, 8, random);
    out.SetSize(1, 8);
    // A marker value: it survives if Process turns the context down before writing anything.
    out.GetStream(0).GetSamples()[0] = 42.0f;
    CProcessContext context;
    context.inputs = &in;
    context.outputs = &out;
    context.samplesCount = 8;
    filter->Process(context);
    EXPECT_EQ(out.GetStream(0).GetSamples()[0], 42.0f);
    EXPECT_FALSE(filter->ProcessSilent(context));
    context.inputs = nullptr;
    context.outputs = nullptr;
    filter->Process(context);
    EXPECT_FALSE(filter->ProcessSilent(context));
  }
  // Four orders of mode differences: those past the state's room are ignored.
  CDeepVariations deep(dual, 4);
  CDynamicAudioStreams in, out;
  std::mt19937 random(2);
  FillStereo(in, 2, 16, random);
  out.SetSize(2, 16);
  CProcessContext context;
  context.inputs = &in;
  context.outputs = &out;
  context.samplesCount = 16;
  context.variations = &deep;
  dual.Process(context);
  // The same deep variations also go through the silent path, which has to cope with the surplus
  // orders too.
  EXPECT_TRUE(dual.ProcessSilent(context));
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(out.GetStream(c).GetSamples()[i]));
  }
  // The mode lands exactly on its target of 1.0, offset 0, rather than wherever the 0.01
  // differences would have carried it.
  EXPECT_EQ(dual.GetModeOffset(), 0.0);
}

// Memory for mode ramps and parameter changes must be there after Init, so that the very first
// automated block does not allocate.
TEST(StereoFiltersTest, FirstAutomatedBlockAllocatesNothing) {
  Dual dual;
  dual.Init(Config(512), 44100.0);
  CAutomation automation(dual);
  CDynamicAudioStreams in, out;
  std::mt19937 random(4);
  FillStereo(in, 2, 512, random);
  out.SetSize(2, 512);
  automation.Set(0, 1.0);
  automation.Set(1, 2.0);
  automation.Set(4, 0.5);
  // Counting starts here. Streams, automation and the changes for the first block are prepared
  // above so that their allocations stay out of the count.
  OrvelTest::AllocScope scope;
  automation.Run(in, out, 512);
  automation.Set(0, 0.0);
  // A shorter block reuses the 512-sample streams while the mode ramps back.
  automation.Run(in, out, 300);
  EXPECT_EQ(scope.Allocations(), 0u);
}

}  // namespace
}  // namespace ChannelsTest

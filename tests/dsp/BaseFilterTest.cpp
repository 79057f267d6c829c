/*
 * Checks how a base filter treats normal and silent blocks, and how parameter values reach it. A
 * fake delay filter records the blocks it computed or skipped and the values applied to it, and
 * the tests compare those records. Silence is signalled by null inputs, and a running count of
 * silent samples decides whether the tail still has to be computed. The later tests cover the
 * current and next property sets, their dirty flags, the swap on commit, and the windows that give
 * a sub-filter its share of the parameters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dsp/info/CLegacyPresets.h"
#include "dsp/properties/CFilterProperties.h"
#include "dsp/properties/CFilterPropertiesAdapter.h"
#include "dsp/properties/CFilterPropertiesVariations.h"
#include "dsp/properties/CFilterPropertiesVariationsAdapter.h"
#include "dsp/streams/CAudioStreams.h"
#include "tests/dsp/FakeFilters.h"
#include "tests/support/AllocCounter.h"

using namespace Orvel::Audio::DSP;
using DSPTest::CDelayFilter;

namespace {

// One mono block of n samples over owned storage.
struct Block {
  // The view stores the address of the member stream, which is pointed at the samples only in the
  // body. A Block must therefore stay where it was built.
  explicit Block(int n, float fill = 0.0f) : data(n, fill), streams(1, &stream, false) { stream.Set(data.data(), n); }
  std::vector<float> data;
  CAudioStream stream;
  CAudioStreams streams;
};

// The context only borrows the two blocks, so both must outlive it.
CProcessContext Context(Block& in, Block& out, int n) {
  CProcessContext c;
  c.inputs = &in.streams;
  c.outputs = &out.streams;
  c.samplesCount = n;
  return c;
}

}  // namespace

TEST(BaseFilter, SilentBlocksAreSkippedOnceTheTailHasPassed) {
  struct Case {
    const char* name;
    int tail;
    bool needsProcessing;
    std::vector<bool> computed;  // ProcessSilent results for successive 256-sample silent blocks
  };
  // A block is computed while the silent samples before it number fewer than the tail. With a tail
  // of 1000 the counts 0, 256, 512 and 768 pass and 1024 doesn't, which gives four computed
  // blocks. A tail of -1 never runs out, and a filter that needs processing is computed whatever
  // its tail.
  const Case cases[] = {
      {"no tail", 0, false, {false, false, false}},
      {"tail 1000", 1000, false, {true, true, true, true, false, false}},
      {"endless tail", -1, false, {true, true, true, true, true}},
      {"needs processing", 0, true, {true, true, true}},
  };
  for (const auto& c : cases) {
    CDelayFilter filter(1, 1, 0, 1.0f);
    filter.Init(CFilterConfig{false, 256, 1, -1, -1, -1}, 44100.0);
    filter.SetTail(c.tail);
    filter.SetNeedsProcessing(c.needsProcessing);
    Block in(256, 1.0f), out(256);
    // One normal block first, so that the count of silent samples starts from 0.
    filter.Process(Context(in, out, 256));
    ASSERT_EQ(filter.GetSilentSamplesCount(), 0);

    int skippedBlocks = 0;
    for (size_t b = 0; b < c.computed.size(); ++b) {
      // The marker 9 makes sure the zeros checked below were written in this round, by computing
      // or by clearing.
      std::fill(out.data.begin(), out.data.end(), 9.0f);
      const int blocksBefore = filter.blocks, postBefore = filter.postProcessed;
      CProcessContext ctx = Context(in, out, 256);
      // Null inputs mean silence. The in block still holds ones, so an output of 0 also shows that
      // it wasn't read.
      ctx.inputs = nullptr;
      const bool computed = filter.ProcessSilent(ctx);
      EXPECT_EQ(computed, c.computed[b]) << c.name << " block " << b;
      // The count grows by the block length whether the block was computed or skipped.
      EXPECT_EQ(filter.GetSilentSamplesCount(), 256 * static_cast<long>(b + 1)) << c.name;
      EXPECT_EQ(filter.blocks - blocksBefore, computed ? 1 : 0) << c.name;
      EXPECT_EQ(filter.postProcessed - postBefore, computed ? 1 : 0) << c.name;
      // A computed block ran on silence; a skipped block is cleared.
      EXPECT_EQ(out.data[0], 0.0f) << c.name;
      EXPECT_EQ(out.data[255], 0.0f) << c.name;
      if (!computed) ++skippedBlocks;
    }
    // The filter is told the length of each skipped block; for the tail of 1000 that makes {256,
    // 256}.
    EXPECT_EQ(filter.skipped, std::vector<int>(skippedBlocks, 256)) << c.name;
  }
}

TEST(BaseFilter, NormalBlockStartsTheTailOver) {
  CDelayFilter filter(1, 1, 0, 1.0f);
  filter.Init(CFilterConfig{}, 44100.0);
  // Two blocks fall within the tail, at counts 0 and 256; the third starts at 512 and is skipped.
  filter.SetTail(300);
  Block in(256, 1.0f), out(256);
  CProcessContext silent = Context(in, out, 256);
  silent.inputs = nullptr;
  EXPECT_TRUE(filter.ProcessSilent(silent));
  EXPECT_TRUE(filter.ProcessSilent(silent));
  EXPECT_FALSE(filter.ProcessSilent(silent));
  // Sets the silent count back to 0, so the next silent block is inside the tail again.
  filter.Process(Context(in, out, 256));
  EXPECT_TRUE(filter.ProcessSilent(silent));
}

TEST(BaseFilter, NullOutputs) {
  CDelayFilter filter(1, 1, 0, 1.0f);
  filter.Init(CFilterConfig{}, 44100.0);
  // With an endless tail a silent block would be computed, so the false result below can only come
  // from the missing outputs.
  filter.SetTail(-1);
  Block in(16, 1.0f), out(16);
  CProcessContext c = Context(in, out, 16);
  c.outputs = nullptr;
  EXPECT_FALSE(filter.ProcessSilent(c));
  EXPECT_EQ(filter.blocks, 0);
  EXPECT_EQ(filter.postProcessed, 0);
  // A silent block without outputs isn't counted either, so it uses up none of the tail.
  EXPECT_EQ(filter.GetSilentSamplesCount(), 0);

  filter.Process(c);  // analysis-only filters still see PostProcess
  EXPECT_EQ(filter.blocks, 0);
  EXPECT_EQ(filter.postProcessed, 1);
}

TEST(BaseFilter, SkippedBlockMovesPropertiesToTheBlocksEndValues) {
  CDelayFilter filter(1, 1, 0, 1.0f, 2);
  filter.Init(CFilterConfig{}, 44100.0);
  CFilterPropertiesVariations variations;
  variations.SetupWithDefaults(filter, 1);
  variations.CommitNextValues();  // both sets on the defaults, nothing raised
  variations.GetNext().GetParamsValues().Set(1, 4.0);
  // The flag is raised by hand next to the value, because the flags decide which set is applied.
  variations.GetNext().GetDirtyFlags(kParamsKind).Get(1).SetDirty();
  variations.ComputeIncrements(64);

  Block in(64), out(64);
  CProcessContext c = Context(in, out, 64);
  c.inputs = nullptr;
  c.variations = &variations;
  EXPECT_FALSE(filter.ProcessSilent(c));
  // Only the next set has a raised flag, so only it is applied.
  ASSERT_EQ(filter.appliedValues.size(), 1u);
  // The skipped block has no samples to ramp over, so parameter 1 lands on its end value 4 at
  // once; parameter 0 keeps its default.
  EXPECT_EQ(filter.appliedValues[0], (std::vector<double>{0.0, 4.0}));

  // Without variations a skipped block applies nothing, so the record stays at one entry.
  c.variations = nullptr;
  filter.ProcessSilent(c);
  EXPECT_EQ(filter.appliedValues.size(), 1u);
}

TEST(BaseFilter, InitAppliesDefaultsOnlyWhenAsked) {
  CDelayFilter filter(1, 1, 0, 1.0f, 3);
  // The first field of the configuration asks for the defaults. When it is false Init still resets
  // the filter but leaves its parameters alone.
  filter.Init(CFilterConfig{false, -1, 1, -1, -1, -1}, 48000.0);
  EXPECT_TRUE(filter.appliedValues.empty());
  EXPECT_EQ(filter.resets, 1);
  filter.Init(CFilterConfig{true, -1, 1, -1, -1, -1}, 48000.0);
  ASSERT_EQ(filter.appliedValues.size(), 1u);
  // Default values in the fake filter are 0.5 times the index.
  EXPECT_EQ(filter.appliedValues[0], (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(filter.GetSampleRate(), 48000.0);
}

TEST(BaseFilter, ConfigurationIndexOutsideTheListSelectsTheDefault) {
  // Index 0 is included: for this filter it selects the default as well.
  for (int index : {-1, 0, 5, -7}) {
    CDelayFilter filter(2, 2, 0, 1.0f);
    filter.Init(CFilterConfig{false, -1, 1, index, -1, -1}, 44100.0);
    // The inner cast matters: a base class part can lie at another address than the whole object,
    // so both sides must be IIOConfiguration pointers before they become void pointers.
    EXPECT_EQ(static_cast<const void*>(&filter.GetIOConfiguration()),
              static_cast<const void*>(static_cast<const IIOConfiguration*>(&filter.GetProcessInfo())))
        << index;
  }
}

TEST(BaseFilter, FilterWithoutOutputsSharesEmptyOutputs) {
  CDelayFilter a(1, 1, 0, 1.0f), b(1, 1, 0, 1.0f);
  EXPECT_EQ(a.GetOutputParamsValues().GetCount(), 0);
  EXPECT_EQ(a.GetGUIOutputParamsValues().GetCount(), 0);
  EXPECT_EQ(a.GetOutputStringsValues().GetCount(), 0);
  EXPECT_EQ(a.GetOutputCurvesValues().GetCount(), 0);
  EXPECT_EQ(a.GetOutputSurfacesValues().GetCount(), 0);
  EXPECT_EQ(a.GetOutputCustomPropertiesValues().GetCount(), 0);
  EXPECT_EQ(a.GetOutputCurvesDirty().GetCount(), 0);
  EXPECT_EQ(a.GetLegacyPresets().GetCount(), 0);
  // Equal addresses show that both filters hand out the same empty objects, so nothing may write
  // filter-specific data into them.
  EXPECT_EQ(&a.GetOutputParamsValues(), &b.GetOutputParamsValues());
  EXPECT_EQ(&a.GetOutputCurvesDirty(), &b.GetOutputCurvesDirty());
  EXPECT_EQ(&a.GetLegacyPresets(), &b.GetLegacyPresets());
}

TEST(BaseFilter, CloneCopiesDescriptionsAndState) {
  CDelayFilter filter(1, 1, 32, 1.0f, 2);
  filter.Init(CFilterConfig{false, -1, 1, 3, -1, -1}, 96000.0);
  // The caller owns the clone, hence the unique_ptr.
  std::unique_ptr<IFilter> clone(filter.Clone());
  auto& copy = dynamic_cast<CDelayFilter&>(*clone);
  EXPECT_EQ(copy.GetLatency(), 32);
  EXPECT_EQ(copy.GetSampleRate(), 96000.0);
  ASSERT_EQ(copy.GetInputParamsInfos().GetCount(), 2);
  EXPECT_STREQ(copy.GetInputParamsInfos().Get(1).GetName(), "P1");
  // The descriptions must be copies of their own, otherwise they would dangle once the original
  // filter is destroyed.
  EXPECT_NE(&copy.GetInputParamsInfos().Get(1), &filter.GetInputParamsInfos().Get(1));
}

TEST(BaseFilter, BlocksAllocateNothing) {
  CDelayFilter filter(2, 2, 16, 1.0f, 4);
  filter.Init(CFilterConfig{true, 128, 1, -1, -1, -1}, 44100.0);
  filter.SetTail(200);
  Block in(128, 0.5f), out(128);
  CProcessContext c = Context(in, out, 128);
  CProcessContext silent = c;
  silent.inputs = nullptr;
  // Counting starts after construction, Init and the building of the contexts, which may allocate;
  // only the block calls are measured.
  OrvelTest::AllocScope scope;
  filter.Process(c);
  // The tail of 200 covers silent counts 0 and 128 but not 256, so three calls go through both the
  // computed and the skipped path.
  filter.ProcessSilent(silent);  // computed
  filter.ProcessSilent(silent);  // computed
  filter.ProcessSilent(silent);  // skipped
  EXPECT_EQ(scope.Allocations(), 0u);
  EXPECT_EQ(scope.Deallocations(), 0u);
}

TEST(FilterProperties, DefaultsFillEveryParameterAndRaiseItsFlag) {
  CDelayFilter filter(1, 1, 0, 1.0f, 3);
  CFilterProperties set;
  set.FillFromDefaults(filter);
  ASSERT_EQ(set.GetParamsValues().GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(set.GetParamsValues().Get(i), 0.5 * i);
    EXPECT_TRUE(set.GetDirtyFlags(kParamsKind).Get(i).IsDirty());
  }
  // The filter declares only parameters, so the other kinds have no flags at all.
  for (int k = kStringsKind; k < kPropertyKindsCount; ++k) EXPECT_EQ(set.GetDirtyFlags(k).GetCount(), 0) << k;
  EXPECT_EQ(set.GetStringsValues().GetCount(), 0);
  EXPECT_EQ(set.GetCurvesValues().GetCount(), 0);
  EXPECT_EQ(set.GetDirtyFlags(7).GetCount(), 0);
}

TEST(FilterProperties, AnyDirtyFollowsTheFlags) {
  CDelayFilter filter(1, 1, 0, 1.0f, 3);
  CFilterProperties set;
  set.FillFromDefaults(filter);
  EXPECT_TRUE(AnyDirty(set, kParamsKind));
  set.ClearDirtyFlags();
  EXPECT_FALSE(AnyDirty(set, kParamsKind));
  // One raised flag among three is enough.
  set.GetDirtyFlags(kParamsKind).Get(2).SetDirty();
  EXPECT_TRUE(AnyDirty(set, kParamsKind));
  EXPECT_FALSE(AnyDirty(set, kCurvesKind));  // a kind without items
}

TEST(Variations, CommitSwapsTheSetsAndClearsEverything) {
  CDelayFilter filter(1, 1, 0, 1.0f, 3);
  CFilterPropertiesVariations v;
  v.SetupWithDefaults(filter, 1);
  // Setup raises the flags in the current set only, so the first block applies the defaults once.
  EXPECT_TRUE(AnyDirty(v.GetCurrentProperties(), kParamsKind));
  EXPECT_FALSE(AnyDirty(v.GetNextProperties(), kParamsKind));

  v.GetNext().GetParamsValues().Set(0, 7.0);
  v.GetNext().GetDirtyFlags(kParamsKind).Get(0).SetDirty();
  v.ComputeIncrements(10);
  const IConstFilterProperties* next = &v.GetNextProperties();
  v.CommitNextValues();
  // Commit exchanges the two sets rather than copying next into current, so a reference taken
  // earlier now names the other role.
  EXPECT_EQ(&v.GetCurrentProperties(), next);
  for (const IConstFilterProperties* set : {&v.GetCurrentProperties(), &v.GetNextProperties()}) {
    // Both sets hold 7: the former current set has to catch up, or the next change would start
    // from an old value.
    EXPECT_EQ(set->GetParamsValues().Get(0), 7.0);
    EXPECT_EQ(set->GetParamsValues().Get(1), 0.5);
    EXPECT_FALSE(AnyDirty(*set, kParamsKind));
  }
  EXPECT_EQ(v.GetVariations(kParamsKind).GetCount(), 0);
}

TEST(BaseFilter, WindowsForASubFilterFollowItsInputCounts) {
  // The 26 parameters split into two windows of 13, one for each channel filter.
  CDelayFilter stereo(2, 2, 0, 1.0f, 26), channel(1, 1, 0, 1.0f, 13);
  CFilterPropertiesVariations v;
  v.SetupWithDefaults(stereo, 1);
  v.CommitNextValues();
  v.GetNext().GetParamsValues().Set(15, 3.0);
  v.GetNext().GetDirtyFlags(kParamsKind).Get(15).SetDirty();
  v.ComputeIncrements(10);

  CFilterPropertiesAdapter properties(&v.GetNextProperties());
  properties.SetWindowsForFilter(channel, 1);
  ASSERT_EQ(properties.GetParamsValues().GetCount(), 13);
  // Window 1 starts at 13, so parameter 15 of the whole appears as parameter 2.
  EXPECT_EQ(properties.GetParamsValues().Get(2), 3.0);

  CFilterPropertiesVariationsAdapter left, right;
  left.Reserve(1);
  right.Reserve(1);
  left.Attach(v);
  right.Attach(v);
  left.SetWindowsForFilter(channel, 0);
  right.SetWindowsForFilter(channel, 1);
  // The left window covers parameters 0 to 12, and the only change is in 15.
  EXPECT_EQ(left.GetVariations(kParamsKind).GetCount(), 0);
  ASSERT_EQ(right.GetVariations(kParamsKind).GetCount(), 1);
  // The increment per sample is the distance from the default 7.5 to 3 over 10 samples, -0.45,
  // found under the window's own index 2.
  EXPECT_DOUBLE_EQ(right.GetVariations(kParamsKind).Get(0).Get(2), (3.0 - 0.5 * 15) / 10);
}

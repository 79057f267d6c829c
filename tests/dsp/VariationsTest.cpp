/*
 * Checks how a change between the current and the next property set is spread over a block. A test
 * writes to the next set and marks the entry dirty, ComputeIncrements turns that into per-sample
 * steps, and CommitNextValues brings the current set up to date. Adapters show one channel's range
 * of those steps, and the whole cycle has to run without allocating once everything is set up.
 */
#include <gtest/gtest.h>

#include "dsp/properties/CDynamicParamsValues.h"
#include "dsp/properties/CFilterPropertiesVariations.h"
#include "dsp/properties/CFilterPropertiesVariationsAdapter.h"
#include "tests/support/AllocCounter.h"

using namespace Orvel::Audio::DSP;

namespace {

// Input counts of a filter with the given parameters and curves, nothing else.
struct Inputs {
  // The array follows the order of the property kinds: parameters first, curves third.
  Inputs(int params, int curves) : counts{params, 0, curves, 0, 0} {}
  int counts[kPropertyKindsCount];
};

// A change consists of the new value and its dirty flag; setting both here keeps tests from
// forgetting one.
void Change(CFilterPropertiesVariations& v, int i, double value) {
  v.GetNext().GetParamsValues().Set(i, value);
  v.GetNext().GetDirtyFlags(kParamsKind).Get(i).SetDirty();
}

}  // namespace

TEST(Variations, ParameterIncrementsSpreadTheChangeOverTheBlock) {
  Inputs filter(5, 0);
  CFilterPropertiesVariations v;
  v.Setup(filter.counts, 1);
  for (int i = 0; i < 5; ++i) {
    v.GetCurrent().GetParamsValues().Set(i, 0.0);
    v.GetNext().GetParamsValues().Set(i, 0.0);
  }
  Change(v, 3, 1.0);
  // The step is the difference divided by the block length: (1.0 - 0.0) / 100 = 0.01 for parameter
  // 3, and 0 for the others.
  v.ComputeIncrements(100);
  ASSERT_EQ(v.GetVariations(kParamsKind).GetCount(), 1);
  const auto& increments = v.GetVariations(kParamsKind).Get(0);
  ASSERT_EQ(increments.GetCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(increments.Get(i), i == 3 ? 0.01 : 0.0) << i;
  for (int k = kStringsKind; k < kPropertyKindsCount; ++k) EXPECT_EQ(v.GetVariations(k).GetCount(), 0);

  // The list keeps its one entry, but the step is 0 and not a division by zero samples.
  v.ComputeIncrements(0);  // an empty block moves nothing
  ASSERT_EQ(v.GetVariations(kParamsKind).GetCount(), 1);
  EXPECT_EQ(v.GetVariations(kParamsKind).Get(0).Get(3), 0.0);
  // A kind outside the known range reads as an empty list.
  EXPECT_EQ(v.GetVariations(99).GetCount(), 0);
}

TEST(Variations, NoChangeGivesEmptyLists) {
  Inputs filter(4, 2);
  CFilterPropertiesVariations v;
  v.Setup(filter.counts, 2);
  // With nothing marked dirty, the lists are empty instead of holding steps of 0.
  v.ComputeIncrements(64);
  for (int k = 0; k < kPropertyKindsCount; ++k) EXPECT_EQ(v.GetVariations(k).GetCount(), 0) << k;
}

TEST(Variations, ChangedCurveBlendsWithinTheBlock) {
  Inputs filter(2, 3);
  CFilterPropertiesVariations v;
  v.Setup(filter.counts, 1);
  // Curves have no numeric difference, so the step is a share of the blend: 1/64 per sample adds
  // up to 1 over the 64 samples.
  v.GetNext().GetDirtyFlags(kCurvesKind).Get(1).SetDirty();
  v.ComputeIncrements(64);
  EXPECT_EQ(v.GetVariations(kParamsKind).GetCount(), 0);
  ASSERT_EQ(v.GetVariations(kCurvesKind).GetCount(), 1);
  const auto& increments = v.GetVariations(kCurvesKind).Get(0);
  EXPECT_EQ(increments.Get(0), 0.0);
  EXPECT_DOUBLE_EQ(increments.Get(1), 1.0 / 64);
  EXPECT_EQ(increments.Get(2), 0.0);
}

TEST(Variations, CommitSharesChangedItems) {
  Inputs filter(0, 0);
  CFilterPropertiesVariations v;
  v.Setup(filter.counts, 1);
  // Setup ran with zero counts, so the string slots and their flags are sized by hand, alike in
  // both sets because the commit goes from one to the other by index.
  v.GetCurrent().Strings().SetCount(1);
  v.GetNext().Strings().SetCount(1);
  v.GetCurrent().Dirty(kStringsKind).SetSize(1);
  v.GetNext().Dirty(kStringsKind).SetSize(1);
  auto* item = new Orvel::Core::RefCountItem<const char*, Orvel::Core::CCharString>("curve");
  v.GetNext().GetStringsValues().Set(0, *item);
  v.GetNext().GetDirtyFlags(kStringsKind).Get(0).SetDirty();
  // The next set now holds the only reference; the commit adds the one of the current set.
  item->Release();
  v.CommitNextValues();
  EXPECT_EQ(item->GetRefCount(), 2);  // held by both sets, not copied
  EXPECT_STREQ(v.GetCurrentProperties().GetStringsValues().Get(0).Get(), "curve");
}

TEST(VariationsAdapter, ChannelWindowsSeeOnlyTheirOwnChanges) {
  Inputs stereo(26, 0);
  CFilterPropertiesVariations v;
  v.Setup(stereo.counts, 1);
  for (int i = 0; i < 26; ++i) {
    v.GetCurrent().GetParamsValues().Set(i, 0.0);
    v.GetNext().GetParamsValues().Set(i, 0.0);
  }
  // Parameter 15 lies in the second window of 13 at index 15 - 13 = 2, and its step is 2.0 / 100 =
  // 0.02.
  Change(v, 15, 2.0);
  v.ComputeIncrements(100);

  CFilterPropertiesVariationsAdapter left, right;
  left.Reserve(1);
  right.Reserve(1);
  left.Attach(v);
  right.Attach(v);
  EXPECT_EQ(left.GetVariations(kParamsKind).GetCount(), 1);  // whole window: the parent's list
  left.SetWindow(kParamsKind, 0, 13);
  right.SetWindow(kParamsKind, 13, 13);

  // The parent has an entry, but no parameter from 0 to 12 changed, so this window reports an
  // empty list.
  EXPECT_EQ(left.GetVariations(kParamsKind).GetCount(), 0);
  ASSERT_EQ(right.GetVariations(kParamsKind).GetCount(), 1);
  const auto& increments = right.GetVariations(kParamsKind).Get(0);
  ASSERT_EQ(increments.GetCount(), 13);
  EXPECT_DOUBLE_EQ(increments.Get(2), 0.02);
  EXPECT_EQ(increments.Get(3), 0.0);
  EXPECT_EQ(right.GetNextProperties().GetParamsValues().Get(2), 2.0);
  EXPECT_TRUE(right.GetNextProperties().GetDirtyFlags(kParamsKind).Get(2).IsDirty());
  EXPECT_FALSE(AnyDirty(left.GetNextProperties(), kParamsKind));
}

TEST(Variations, BlockCycleAllocatesNothingAfterSetup) {
  Inputs stereo(26, 2);
  CFilterPropertiesVariations v;
  v.Setup(stereo.counts, 1);
  CFilterPropertiesVariationsAdapter right;
  right.Reserve(1);
  // Counting starts after Setup and Reserve, so the loop has to manage with the storage they
  // obtained.
  OrvelTest::AllocScope scope;
  // Several rounds make sure that attaching, windowing and committing again reuse that storage
  // too.
  for (int block = 0; block < 3; ++block) {
    Change(v, 20, block);
    v.GetNext().GetDirtyFlags(kCurvesKind).Get(1).SetDirty();
    v.ComputeIncrements(256);
    right.Attach(v);
    right.SetWindow(kParamsKind, 13, 13);
    right.SetWindow(kCurvesKind, 1, 1);
    v.CommitNextValues();
  }
  EXPECT_EQ(scope.Allocations(), 0u);
}

TEST(DynamicParamsValues, ConstructionCopyAndAssignment) {
  const double init[] = {1, 2, 3};
  CDynamicParamsValues a(3, init);
  EXPECT_EQ(a.Get(2), 3.0);
  CDynamicParamsValues zeros(4);
  EXPECT_EQ(zeros.GetCount(), 4);
  EXPECT_EQ(zeros.Get(3), 0.0);
  const double one[] = {9};
  // Assignment takes over the size of the source, so the capacity falls from 4 to 1 along with the
  // count.
  zeros = CDynamicParamsValues(1, one);
  EXPECT_EQ(zeros.GetCount(), 1);
  EXPECT_EQ(zeros.GetCapacity(), 1);
  EXPECT_EQ(zeros.Get(0), 9.0);
  CDynamicParamsValues copy(a);
  // Changing the source after the copy shows that the two do not share storage.
  a.Set(0, 5.0);
  EXPECT_EQ(copy.Get(0), 1.0);
}

/*
 * Checks how property sets hold their values: reference-counted items can be shared between sets,
 * and an adapter shows a range of a parent set without copying it. The sharing test follows the
 * reference count through each store and release.
 */
#include <gtest/gtest.h>

#include "core/ownership/IRefCountItem.h"
#include "dsp/properties/CFilterProperties.h"
#include "dsp/properties/CFilterPropertiesAdapter.h"

using namespace Orvel::Audio::DSP;
using CStringItem = Orvel::Core::RefCountItem<const char*, Orvel::Core::CCharString>;

TEST(FilterProperties, ReplacingASharedItemLeavesTheOtherSetsItemAlive) {
  CFilterProperties a, b;
  a.Strings().SetCount(1);
  b.Strings().SetCount(1);
  auto* shared = new CStringItem("old");
  a.GetStringsValues().Set(0, *shared);
  b.GetStringsValues().Set(0, *shared);
  shared->Release();  // the two sets hold it now
  EXPECT_EQ(shared->GetRefCount(), 2);

  auto* fresh = new CStringItem("new");
  // Replacing the item gives up only the reference held by a, so the count of the shared one falls
  // from 2 to 1 and b still reads "old".
  a.GetStringsValues().Set(0, *fresh);
  fresh->Release();
  EXPECT_EQ(shared->GetRefCount(), 1);
  EXPECT_STREQ(b.GetStringsValues().Get(0).Get(), "old");
  EXPECT_STREQ(a.GetStringsValues().Get(0).Get(), "new");

  // Here a holds the only reference, so the store must not let the count reach zero before it has
  // taken the new one.
  a.GetStringsValues().Set(0, a.GetStringsValues().Get(0));  // storing the same item again is safe
  EXPECT_STREQ(a.GetStringsValues().Get(0).Get(), "new");
}

TEST(FilterPropertiesAdapter, WindowsShowPartOfTheParent) {
  const int counts[kPropertyKindsCount] = {26, 0, 0, 0, 0};
  CFilterProperties parent;
  parent.SetupFrom(counts);
  for (int i = 0; i < 26; ++i) parent.GetParamsValues().Set(i, i * 10.0);
  parent.GetDirtyFlags(kParamsKind).Get(13).SetDirty();

  CFilterPropertiesAdapter adapter(&parent);
  EXPECT_EQ(adapter.GetParamsValues().GetCount(), 26);
  // The window starts at parent index 1 and spans 13 values, so its last index, 12, is parent
  // index 13: value 130 and the dirty flag set above.
  adapter.SetWindow(kParamsKind, 1, 13);
  ASSERT_EQ(adapter.GetParamsValues().GetCount(), 13);
  EXPECT_EQ(adapter.GetParamsValues().Get(0), 10.0);
  EXPECT_EQ(adapter.GetParamsValues().Get(12), 130.0);
  ASSERT_EQ(adapter.GetDirtyFlags(kParamsKind).GetCount(), 13);
  // The addresses match because the window hands out the parent's own flags.
  EXPECT_EQ(&adapter.GetDirtyFlags(kParamsKind).Get(0), &parent.GetDirtyFlags(kParamsKind).Get(1));
  EXPECT_TRUE(adapter.GetDirtyFlags(kParamsKind).Get(12).IsDirty());
  EXPECT_TRUE(AnyDirty(adapter, kParamsKind));

  adapter.SetWindow(kParamsKind, 13, 13);
  EXPECT_EQ(adapter.GetParamsValues().Get(0), 130.0);
  // A count of -1 opens the window to the whole parent again.
  adapter.SetWindow(kParamsKind, 0, -1);
  EXPECT_EQ(adapter.GetParamsValues().GetCount(), 26);

  CFilterProperties empty;
  CFilterPropertiesAdapter overEmpty(&empty);
  EXPECT_EQ(overEmpty.GetParamsValues().GetCount(), 0);
  // An adapter without a parent behaves like an empty set.
  EXPECT_EQ(CFilterPropertiesAdapter().GetParamsValues().GetCount(), 0);
}

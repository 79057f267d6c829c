/*
 * Checks how the dynamic vector picks its capacity and what happens to its elements when the array
 * is replaced. Tables drive the exponential and step growth strategies from a starting capacity to
 * a requested size, with and without permission to shrink. The other tests use strings to tell
 * copied elements from fresh ones, because a fresh string is empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/containers/TDynamicVector.h"

namespace {

using Orvel::Core::CExpGrowthStrategy;
using Orvel::Core::CStepGrowthStrategy;
using Orvel::Core::TDynamicVector;
using Orvel::Core::TMemoryCopier;
using Orvel::Core::TNCDynamicVector;

using CharVector = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

TEST(DynamicVector, ExpGrowthSequenceWhileAppendingOneByOne) {
  CharVector v;
  std::string capacities;
  int last = -1;
  for (int n = 1; n <= 33; ++n) {
    v.SetSize(n, false);
    // Records a capacity when it changes, so the string lists the growth steps and not all 33
    // sizes.
    if (v.GetCapacity() != last) capacities += std::to_string(v.GetCapacity()) + " ";
    last = v.GetCapacity();
    ASSERT_EQ(v.GetCount(), n);
    ASSERT_EQ(v.GetCapacity() % 4, 0);
  }
  // From 4 on, each step equals the old capacity plus half of it, rounded up to a multiple of
  // four: 12 gives 18, then 20.
  EXPECT_EQ(capacities, "4 8 12 20 32 48 ");
}

TEST(DynamicVector, ExpGrowthHysteresisAndShrink) {
  struct Case {
    int capacity, n;
    bool allowShrink;
    int expectedCapacity;
  };
  // Shrinking needs both permission and a large enough drop: from 52, a size of 34 keeps 52 even
  // when allowed, while 17 goes down to 20. Size 0 with shrinking frees everything.
  const Case cases[] = {
      {52, 34, false, 52}, {52, 34, true, 52}, {52, 52, true, 52},  {52, 33, false, 52},
      {52, 17, false, 52}, {52, 17, true, 20}, {52, 0, true, 0},    {4, 5, false, 8},
      {0, 1, false, 4},    {0, 0, true, 0},    {20, 31, false, 32},
  };
  for (const Case& c : cases) {
    CharVector v;
    v.SetSize(c.capacity, true);
    // Guards the starting point: from empty, the first SetSize must land exactly on the table's
    // capacity, or the case would test another transition.
    ASSERT_EQ(v.GetCapacity(), c.capacity);
    v.SetSize(c.n, c.allowShrink);
    EXPECT_EQ(v.GetCapacity(), c.expectedCapacity) << c.capacity << " -> " << c.n << " shrink " << c.allowShrink;
    EXPECT_EQ(v.GetCount(), c.n);
    // The data pointer is null exactly when the capacity is zero.
    EXPECT_EQ(v.GetData() == nullptr, v.GetCapacity() == 0);
  }
}

TEST(DynamicVector, ExpGrowthFromCapacityNotMultipleOfFour) {
  CharVector v;
  // Adopting an array brings in a capacity of 3. The next SetSize moves to 4 although the size
  // falls and shrinking is not allowed, and the counted element must survive that move.
  v.Adopt(new char[3]{'a', 'b', '\0'}, 3, 3);
  v.SetSize(1, false);
  EXPECT_EQ(v.GetCapacity(), 4);
  EXPECT_EQ(v[0], 'a');
}

TEST(DynamicVector, StepGrowthTable) {
  struct Case {
    int capacity, n;
    bool allowShrink;
    int expectedCapacity;
  };
  // Step growth goes to exactly the requested size: 3 to 10 gives 10. When shrinking is allowed,
  // one spare element is tolerated (5 to 4 keeps 5), but two are not (5 to 3 gives 3).
  const Case cases[] = {
      {0, 1, false, 1}, {3, 4, false, 4}, {3, 10, false, 10}, {5, 4, true, 5},
      {5, 3, false, 5}, {5, 3, true, 3},  {5, 0, true, 0},    {5, 0, false, 5},
  };
  for (const Case& c : cases) {
    TDynamicVector<int> v(c.capacity);
    v.SetSize(c.n, c.allowShrink);
    EXPECT_EQ(v.GetCapacity(), c.expectedCapacity) << c.capacity << " -> " << c.n << " shrink " << c.allowShrink;
    EXPECT_EQ(v.GetCount(), c.n);
  }
}

TEST(DynamicVector, CopyingFormKeepsMinOfOldCountAndNewCapacity) {
  TDynamicVector<std::string> v(3);
  v[0] = "a";
  v[1] = "b";
  v[2] = "c";
  v.SetSize(1, false);  // count drops, array kept
  v.SetSize(6, false);  // array moves: only the one counted element is copied
  EXPECT_EQ(v[0], "a");
  // "b" was still in the old array but past the count of 1, so it was not copied and the new slot
  // is a default string.
  EXPECT_EQ(v[1], "");
  EXPECT_EQ(v[2], "");

  // Shrinking to zero drops the array, so the "a" it held cannot reappear when the vector grows
  // again.
  v.SetSize(0, true);
  v.SetSize(2, false);
  EXPECT_EQ(v[0], "");
}

TEST(DynamicVector, NonCopyingFormDropsElementsOnlyWhenTheArrayMoves) {
  TNCDynamicVector<std::string> v(2);
  v[0] = "keep";
  v.SetSize(1, false);  // array kept
  EXPECT_EQ(v[0], "keep");
  v.SetSize(5, false);  // array moves
  EXPECT_EQ(v[0], "");
}

TEST(DynamicVector, NegativeSizeIsEmpty) {
  TDynamicVector<int> v(3);
  // A negative size is treated as zero, and with shrinking allowed the array goes as well.
  v.SetSize(-4, true);
  EXPECT_EQ(v.GetCount(), 0);
  EXPECT_EQ(v.GetCapacity(), 0);
}

TEST(DynamicVector, CopyIsIndependent) {
  TDynamicVector<std::string> a(2);
  a[0] = "x";
  a[1] = "y";
  TDynamicVector<std::string> b(a);
  a[0] = "changed";
  EXPECT_EQ(b.GetCount(), 2);
  EXPECT_EQ(b[0], "x");
  EXPECT_EQ(b[1], "y");
}

}  // namespace

#include <gtest/gtest.h>

#include "datamodel/objects/CParamsValues.h"

namespace Orvel::Audio::DSP {
namespace {

TEST(ParamsValues, OutOfRangeReadsZeroAndIgnoresWrites) {
  const double initial[] = {1, 2, 3};
  CParamsValues values(3, initial);
  values.Set(3, 9);
  values.Set(-1, 9);
  values.Set(1, 5);
  EXPECT_EQ(values.GetCount(), 3);
  EXPECT_EQ(values.Get(-1), 0);
  EXPECT_EQ(values.Get(3), 0);
  EXPECT_EQ(values.Get(1), 5);

  const CParamsValues zeros(2);
  EXPECT_EQ(zeros.Get(1), 0);
  const CParamsValues none(-4, initial);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(none.Get(0), 0);
}

TEST(ParamsValues, CopiesAndResizesKeepLeadingValues) {
  const double initial[] = {1, 2, 3};
  CParamsValues values(3, initial);
  const CParamsValues fromInterface(static_cast<const Containers::IConstValueVector<double>&>(values));
  CParamsValues copy(values);
  values.Set(0, 7);
  EXPECT_EQ(copy.Get(0), 1);
  EXPECT_EQ(fromInterface.Get(2), 3);

  copy.SetCount(5);
  EXPECT_EQ(copy.Get(2), 3);
  EXPECT_EQ(copy.Get(4), 0);
  copy.SetCount(1);
  EXPECT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.Get(1), 0);
}

// A few values live inside the object and more on the heap: resizes across that edge keep the leading values,
// and room given back and taken again reads 0, not what was there before.
TEST(ParamsValues, ResizesAcrossTheInsideRoomKeepLeadingValues) {
  const double initial[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  CParamsValues values(3, initial);
  values.SetCount(12);
  EXPECT_EQ(values.Get(2), 3);
  EXPECT_EQ(values.Get(11), 0);
  values.Set(11, 5);
  const CParamsValues copy(values);
  values.SetCount(2);
  values.SetCount(6);
  EXPECT_EQ(values.Get(1), 2);
  EXPECT_EQ(values.Get(2), 0);
  EXPECT_EQ(copy.Get(11), 5);
  CParamsValues large(12, initial);
  large.SetCount(20);
  EXPECT_EQ(large.Get(11), 12);
  EXPECT_EQ(large.Get(19), 0);
}

TEST(ParamsValuesMux, ShowsTwoVectorsAsOne) {
  const double a[] = {1, 2, 3};
  const double b[] = {10, 20};
  CParamsValues first(3, a);
  const CParamsValues second(2, b);
  CConstParamsValuesMux mux(&first, &second);
  EXPECT_EQ(mux.GetCount(), 5);
  EXPECT_EQ(mux.Get(3), 10);
  EXPECT_EQ(mux.Get(4), 20);
  EXPECT_EQ(mux.Get(5), 0);
  EXPECT_EQ(mux.Get(-1), 0);
  first.SetCount(1);  // the first count is read at each call
  EXPECT_EQ(mux.Get(1), 10);
  mux.SetVectors(&second, nullptr);
  EXPECT_EQ(mux.GetCount(), 2);
  EXPECT_EQ(mux.Get(0), 10);
}

}  // namespace
}  // namespace Orvel::Audio::DSP

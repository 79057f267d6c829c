/*
 * Checks the two-way connection between two parameters. Enabling maps the first side onto the
 * second; after that a change on either side is mapped to the other, through the range, reverse
 * and response curve settings or as an increment in diff mode. The tests move one side and read
 * the other, also while paused and after a disconnect. The constructor takes the second side
 * before the first, so its calls read (second, first).
 */
#include <gtest/gtest.h>

#include "datamodel/links/CCaptureParamConnection.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/links/LinkFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;
using OrvelTest::MakeParam;

TEST(ParamConnection, EnablingMapsTheFirstSideOntoTheSecondOnly) {
  auto a = MakeParam(0, 10, 7);
  auto b = MakeParam(0, 10, 3);
  CCaptureParamConnection connection(a.get(), b.get());  // the first argument is the second side
  EXPECT_EQ(connection.GetFirst(), b.get());
  EXPECT_EQ(connection.GetSecond(), a.get());
  // The first side wins: b holds 3, so a drops from 7 to 3 and b stays as it is.
  connection.SetEnabled(true);
  EXPECT_EQ(a->GetValue(), 3);
  EXPECT_EQ(b->GetValue(), 3);
  a->SetValue(6);
  EXPECT_EQ(b->GetValue(), 6);
  b->SetValue(1);
  EXPECT_EQ(a->GetValue(), 1);
}

TEST(ParamConnection, APausedConnectionMapsNothingUntilResumed) {
  auto first = MakeParam(0, 10, 4);
  auto second = MakeParam(0, 10, 0);
  CCaptureParamConnection connection;
  // Paused before it has ends, so neither setting them nor enabling may write.
  connection.Pause(true);
  connection.SetFirst(first.get());
  connection.SetSecond(second.get());
  connection.SetEnabled(true);
  first->SetValue(5);
  EXPECT_EQ(second->GetValue(), 0);
  // Resuming maps the first side's current value, 5, not the 4 it held when the connection was
  // enabled.
  connection.Pause(false);
  EXPECT_EQ(second->GetValue(), 5);
}

// Holds only the two switches and the results, since each row starts from the same values and
// makes the same move.
struct EchoCase {
  bool constraint;
  bool diff;
  double firstAfter;
  double secondAfter;
};

// First in [0, 10] at 2, second in [0, 5] at 2; the first moves to 8, which the second cannot take.
TEST(ParamConnection, ConstraintSendsTheTakenValueBackOnlyOutsideDiffMode) {
  const EchoCase cases[] = {
      {true, false, 5, 5},  // 8 -> second clamps to 5 -> the first ends at 5
      {false, false, 8, 5},
      {true, true, 8, 5},  // 2 + (8 - 2) clamps to 5, and nothing comes back
      {false, true, 8, 5},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "constraint " << c.constraint << " diff " << c.diff);
    auto first = MakeParam(0, 10, 2);
    auto second = MakeParam(0, 5, 2);
    CCaptureParamConnection connection(second.get(), first.get());
    // Set before enabling, while both sides hold 2, so the move to 8 is the first real difference
    // the connection has to handle.
    connection.SetConstraint(c.constraint);
    connection.SetDiffMode(c.diff);
    connection.SetEnabled(true);
    // Created after enabling, so the write made by enabling is not counted.
    EventCounter secondWrites(second->GetValueSetEvent());
    first->SetValue(8);
    EXPECT_EQ(first->GetValue(), c.firstAfter);
    EXPECT_EQ(second->GetValue(), c.secondAfter);
    // In the first row the 5 goes back to the first side, whose change must not be mapped to the
    // second side again.
    EXPECT_EQ(secondWrites.Count(), 1) << "the second side is written once";
  }
}

TEST(ParamConnection, DiffModeAddsTheMappedIncrement) {
  auto first = MakeParam(0, 10, 2);
  auto second = MakeParam(0, 10, 1);
  CCaptureParamConnection connection(second.get(), first.get());
  connection.SetDiffMode(true);
  connection.SetEnabled(true);
  EXPECT_EQ(second->GetValue(), 1);
  // The step from 2 to 3 is +1, so the second side goes from 1 to 2.
  first->SetValue(3);
  EXPECT_EQ(second->GetValue(), 2);
  // The step from 2 to 4 is +2, so the first side goes from 3 to 5.
  second->SetValue(4);
  EXPECT_EQ(first->GetValue(), 5);
}

// The way back must undo the steps in the opposite order. Forward, 2 becomes 0.2, squared 0.04,
// mirrored 0.96, hence 196. Backward, 136 is 0.36, and mirroring has to come before the square
// root: taking the root first would give 0.6, mirrored 0.4, and the first side would end at 4
// instead of 8.
TEST(ParamConnection, BothWaysAgreeWithReverseAndAResponseCurve) {
  auto first = MakeParam(0, 10, 2);
  auto second = MakeParam(100, 200, 100);
  CCaptureParamConnection connection(second.get(), first.get());
  connection.SetNormalized(true);
  connection.SetReverse(true);
  connection.SetResponseCurve(kScaleSquare);
  connection.SetEnabled(true);
  EXPECT_DOUBLE_EQ(second->GetValue(), 196);  // 1 - 0.2^2
  second->SetValue(136);                      // 0.36 -> mirrored 0.64 -> square root 0.8
  EXPECT_DOUBLE_EQ(first->GetValue(), 8);
}

TEST(ParamConnection, CapturesGoBothWaysAlsoWhilePaused) {
  auto first = MakeParam(0, 10, 2);
  auto second = MakeParam(0, 10, 2);
  CCaptureParamConnection connection(second.get(), first.get());
  connection.SetEnabled(true);
  // The pause stops values only. A CCaptureParamLink behaves differently: while paused it passes
  // on no captures either.
  connection.Pause(true);
  first->BeginCapture();
  EXPECT_TRUE(second->IsCaptured());
  first->EndCapture();
  EXPECT_FALSE(second->IsCaptured());
  second->BeginCapture();
  EXPECT_TRUE(first->IsCaptured());
  first->SetValue(9);
  EXPECT_EQ(second->GetValue(), 2) << "values wait for the resume";
}

TEST(ParamConnection, DisconnectEndsItsCapturesAndKeepsTheFlag) {
  auto first = MakeParam(0, 10, 2);
  auto second = MakeParam(0, 10, 2);
  CCaptureParamConnection connection(second.get(), first.get());
  connection.SetEnabled(true);
  first->BeginCapture();
  ASSERT_TRUE(second->IsCaptured());
  // The source of the gesture is still captured at this point, so the second side's capture can
  // only be ended by the disconnect itself.
  connection.Disconnect();
  EXPECT_FALSE(second->IsCaptured());
  EXPECT_TRUE(connection.IsEnabled());
  // The flag is still set, but without ends there is nothing to map.
  first->SetValue(7);
  EXPECT_EQ(second->GetValue(), 2);
}

// The first side's 8 lies above the second's maximum of 5, so a write would show as a change from
// 1.
TEST(ParamConnection, ConstraintAloneWritesNothing) {
  auto first = MakeParam(0, 10, 8);
  auto second = MakeParam(0, 5, 1);
  CCaptureParamConnection connection(second.get(), first.get());
  connection.SetConstraint(true);
  EXPECT_EQ(second->GetValue(), 1);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects

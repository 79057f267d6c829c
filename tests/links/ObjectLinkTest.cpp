/*
 * Checks when a link writes to its destination, when it opens and closes the destination's
 * capture, and what is left after a disconnect. The tests mostly join parameters from MakeParam
 * with a CCaptureParamLink, then move or capture the source and read the destination. Counters
 * listen to events of the destination or the link, so where they are created decides what they
 * count. Later tests carry the same expectations over to curves, strings, custom properties,
 * two-way connections and multiple links. Ends are declared before the links that point to them,
 * so the links are destroyed first.
 */
#include <utility>

#include <gtest/gtest.h>

#include "datamodel/links/CCaptureObjectLinks.h"
#include "datamodel/links/CCaptureParamConnection.h"
#include "datamodel/links/CCaptureParamLink.h"
#include "datamodel/links/CMultipleCaptureLinks.h"
#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/links/LinkFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::CLine;
using OrvelTest::EventCounter;
using OrvelTest::MakeParam;

// What the destination saw: writes (every SetValue) and gesture brackets.
struct DestinationLog {
  // Counting starts here, so the log has to be created after the setup whose writes should not
  // count.
  explicit DestinationLog(CCaptureParam& p)
      : writes(p.GetValueSetEvent()), begun(p.GetCaptureBegunEvent()), ended(p.GetCaptureEndedEvent()) {}
  EventCounter writes;
  EventCounter begun;
  EventCounter ended;
};

// The first four fields set up the row and the last three are what the test expects from it.
struct MatrixCase {
  bool enable;
  bool pause;
  bool trigger;
  bool captured;
  // Also selects the expected value: 3, the source's, if enabling wrote, else the destination's
  // own 0.
  int writesOnEnable;
  // Also gives the number of begun and ended brackets over the whole row, 1 or 0.
  bool destinationCaptured;
  int writesOnChange;
};

// The base link's switches against a source that is or is not captured when the link starts.
TEST(ObjectLink, EnablePauseTriggerAndCapturedSourceMatrix) {
  // The sixteen combinations of the four switches. Writes and captures need enable without pause.
  // Trigger then holds back the write on enabling but neither the later write on a change nor the
  // capture, as the row true, false, true, true with 0, true, 1 shows.
  const MatrixCase cases[] = {
      // enable pause  trigger captured  writes  captured  change
      {false, false, false, false, 0, false, 0}, {false, false, false, true, 0, false, 0},
      {false, false, true, false, 0, false, 0},  {false, false, true, true, 0, false, 0},
      {false, true, false, false, 0, false, 0},  {false, true, false, true, 0, false, 0},
      {false, true, true, false, 0, false, 0},   {false, true, true, true, 0, false, 0},
      {true, false, false, false, 1, false, 1},  {true, false, false, true, 1, true, 1},
      {true, false, true, false, 0, false, 1},   {true, false, true, true, 0, true, 1},
      {true, true, false, false, 0, false, 0},   {true, true, false, true, 0, false, 0},
      {true, true, true, false, 0, false, 0},    {true, true, true, true, 0, false, 0},
  };
  for (const MatrixCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "enable " << c.enable << " pause " << c.pause << " trigger " << c.trigger
                                    << " captured " << c.captured);
    auto source = MakeParam(0, 10, 3);
    auto destination = MakeParam(0, 10, 0);
    // Captured before the link has a source, so the link must find the open gesture by looking at
    // the source when it starts; no begin notification will come.
    if (c.captured) source->BeginCapture();
    CCaptureParamLink link;
    // The switches are set while the link has no ends, so setting them cannot write anything.
    link.SetTriggerOnModify(c.trigger);
    link.Pause(c.pause);
    link.SetSource(source.get());
    link.SetDestination(destination.get());
    DestinationLog log(*destination);
    link.SetEnabled(c.enable);
    // Take also resets the counter, so the next Take counts only the writes caused by SetValue(4).
    EXPECT_EQ(log.writes.Take(), c.writesOnEnable);
    EXPECT_EQ(destination->IsCaptured(), c.destinationCaptured);
    EXPECT_EQ(destination->GetValue(), c.writesOnEnable ? 3 : 0);

    source->SetValue(4);
    EXPECT_EQ(log.writes.Take(), c.writesOnChange);
    // Called in uncaptured rows too. The bracket counts below cover the whole row, so a gesture
    // that was begun must have been ended exactly once.
    source->EndCapture();
    EXPECT_FALSE(destination->IsCaptured());
    EXPECT_EQ(log.begun.Count(), c.destinationCaptured ? 1 : 0);
    EXPECT_EQ(log.ended.Count(), c.destinationCaptured ? 1 : 0);
  }
}

// A paused link misses both values and gesture ends. Resuming therefore compares the two sides
// afresh, closing or opening the destination's gesture and copying the current value.
TEST(ObjectLink, ResumingMatchesTheDestinationToTheSource) {
  auto source = MakeParam(0, 10, 1);
  auto destination = MakeParam(0, 10, 0);
  CCaptureParamLink link(source.get(), destination.get());
  link.SetEnabled(true);
  source->BeginCapture();
  ASSERT_TRUE(destination->IsCaptured());

  link.Pause(true);
  EXPECT_TRUE(destination->IsCaptured()) << "a pause leaves the link's gesture open";
  source->EndCapture();
  source->SetValue(6);
  EXPECT_TRUE(destination->IsCaptured());
  // Still the 1 copied on enabling; the 6 is held back by the pause.
  EXPECT_EQ(destination->GetValue(), 1);

  link.Pause(false);
  EXPECT_FALSE(destination->IsCaptured());
  EXPECT_EQ(destination->GetValue(), 6);

  // The opposite order: the gesture begins during the pause, so only the resume can pass it on.
  link.Pause(true);
  source->BeginCapture();
  link.Pause(false);
  EXPECT_TRUE(destination->IsCaptured()) << "resuming begins a gesture when the source is captured";
}

// Replacing the source of an enabled link raises the enable event twice although SetEnabled was
// not called, so a listener has to cope with notifications that leave the flag as it was.
TEST(ObjectLink, EnableNotifiesRealChangesOnlyAndANewSourceTwice) {
  auto first = MakeParam(0, 10, 2);
  auto second = MakeParam(0, 10, 7);
  auto destination = MakeParam(0, 10, 0);
  CCaptureParamLink link(first.get(), destination.get());
  EventCounter changed(*link.GetEnableChangedEvent());
  link.SetEnabled(true);
  // The flag already has this value, so the call must not be counted.
  link.SetEnabled(true);
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_EQ(destination->GetValue(), 2);

  link.SetSource(second.get());
  EXPECT_EQ(changed.Take(), 2);
  EXPECT_EQ(destination->GetValue(), 7);
  first->SetValue(9);
  EXPECT_EQ(destination->GetValue(), 7) << "the old source is no longer followed";
}

// Three destinations in turn: a arrives while the link is disabled and keeps 0, b arrives while it
// is enabled and gets 5, and c arrives under trigger-on-modify and would have to wait for a change
// of the source.
TEST(ObjectLink, SettingTheDestinationCopiesOnlyOnAnEnabledLinkWithoutTrigger) {
  auto source = MakeParam(0, 10, 5);
  auto a = MakeParam(0, 10, 0);
  auto b = MakeParam(0, 10, 0);
  auto c = MakeParam(0, 10, 0);
  CCaptureParamLink link(source.get(), nullptr);
  link.SetDestination(a.get());
  EXPECT_EQ(a->GetValue(), 0);
  link.SetEnabled(true);
  link.SetDestination(b.get());
  EXPECT_EQ(b->GetValue(), 5);
  link.SetTriggerOnModify(true);
  link.SetDestination(c.get());
  EXPECT_EQ(c->GetValue(), 0);
}

// Disconnecting drops both ends but does not end the capture the link began on the destination. A
// CCaptureParamConnection differs here: it ends its captures.
TEST(ObjectLink, DisconnectKeepsTheFlagAndLeavesTheDestinationsGestureOpen) {
  auto source = MakeParam(0, 10, 5);
  auto destination = MakeParam(0, 10, 0);
  CCaptureParamLink link(source.get(), destination.get());
  link.SetEnabled(true);
  source->BeginCapture();
  link.Disconnect();
  EXPECT_TRUE(link.IsEnabled());
  EXPECT_TRUE(destination->IsCaptured());
  EXPECT_EQ(link.GetSource(), nullptr);
  EXPECT_EQ(link.GetDestination(), nullptr);
  // Neither the value nor the end of the gesture can reach the destination now, which keeps the 5
  // from enabling.
  source->SetValue(8);
  source->EndCapture();
  EXPECT_EQ(destination->GetValue(), 5);
  // A cast to a reference throws if the type does not fit, so a wrong event type fails the test. A
  // count of zero shows that the link took its listeners off the source.
  EXPECT_EQ(dynamic_cast<Core::CEventProvider&>(source->GetValueChangedEvent()).GetListenerCount(), 0);
}

TEST(ObjectLink, PlainLinksCopyCurvesStringsAndProperties) {
  CCaptureCurve curveA;
  CCaptureCurve curveB;
  CCaptureCurveLink curveLink(&curveA, &curveB);
  curveLink.SetEnabled(true);
  // The line gives 2 * 3 + 1 = 7 at 3, which the check reads from the other curve.
  curveA.SetValue(CLine(2, 1));
  EXPECT_EQ(curveB.GetValue().GetValue(3), 7);

  CCaptureString textA;
  CCaptureString textB;
  CCaptureStringLink textLink(&textA, &textB);
  textA.SetValue("Low");
  EXPECT_STREQ(textB.GetValue(), "");
  textLink.SetEnabled(true);
  EXPECT_STREQ(textB.GetValue(), "Low");

  CCaptureCustomProperty propertyA;
  CCaptureCustomProperty propertyB;
  CCaptureCustomPropertyLink propertyLink(&propertyA, &propertyB);
  // Attached before enabling, so the two expected writes are the one on enabling and the one for
  // SetValue.
  EventCounter written(propertyB.GetValueChangedEvent());
  propertyLink.SetEnabled(true);
  propertyA.SetValue(CEmptyDynamicPropertyValue());
  EXPECT_EQ(written.Count(), 2);
  EXPECT_NE(&propertyB.GetValue(), &propertyA.GetValue()) << "the destination keeps its own copy";
}

// The skin model holds every link, connection and multiple link only through these two interfaces.
TEST(ObjectLink, EveryLinkKindAnswersTheCommonControlInterface) {
  auto source = MakeParam(0, 10, 4);
  auto destination = MakeParam(0, 10, 0);
  CCaptureParamLink link(source.get(), destination.get());
  // The constructor takes the second side first, so source is the first side, and enabling writes
  // its 4 to destination.
  CCaptureParamConnection connection(destination.get(), source.get());
  CMultipleCaptureParamLink multi;
  multi.AddSource(source.get());
  multi.AddTarget(destination.get());
  const std::pair<Core::IEnable*, IDisconnectAndPause*> controls[] = {
      {&link, &link}, {&connection, &connection}, {&multi, &multi}};
  for (const auto& [enable, control] : controls) {
    // Reset so that the 4 can only come from the control in this turn. The connection also carries
    // changes back, but it is either not yet enabled or already disconnected whenever this line
    // runs, so the source keeps its 4.
    destination->SetValue(0);
    enable->SetEnabled(true);
    EXPECT_EQ(destination->GetValue(), 4);
    control->Pause(true);
    // Leaves the next control as the only one that can write to the shared destination.
    control->Disconnect();
    enable->SetEnabled(false);
  }
}

TEST(ObjectLink, WithoutBothEndsNothingIsWritten) {
  auto source = MakeParam(0, 10, 5);
  auto destination = MakeParam(0, 10, 0);
  // With no destination, the value and the capture below have nowhere to go and must simply be
  // ignored.
  CCaptureParamLink onlySource(source.get(), nullptr);
  onlySource.SetEnabled(true);
  source->SetValue(6);
  source->BeginCapture();
  CCaptureParamLink onlyDestination(nullptr, destination.get());
  onlyDestination.SetEnabled(true);
  EXPECT_TRUE(onlyDestination.IsEnabled());
  // A direct call, so the check does not depend on a source event that could never come.
  onlyDestination.Transfer();
  EXPECT_EQ(destination->GetValue(), 0);
  EXPECT_FALSE(destination->IsCaptured());
}

}  // namespace
}  // namespace Orvel::DataModel::Objects

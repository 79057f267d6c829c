// Companion parameters of model objects: how writes are converted, who hears of them, what a disconnected
// companion answers, and the model's "alive".
#include <cmath>
#include <limits>
#include <string>

#include "tests/datamodel/EventCounter.h"
#include "tests/modellinks/LinksFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel;
using AppEngine::SkinObject::ConstParam;

// One model text serves most of these tests. The animator "an" sets its period while "plain"
// leaves it out, so "plain" shows the period an animator has when no attribute is given.
constexpr const char* kOwners =
    "<PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
    "<PARAM_LINK id='k' from='a' to='b' mode='diff'/>"
    "<PARAM_ANIMATOR id='an' param_id='a' refresh_time_ms='20'/><PARAM_ANIMATOR id='plain' param_id='b'/>"
    "<CURVE_FROM_PARAM_OVER_TIME id='h' param_id='a'/>";

// The rows run in order on one model, each written through the companion and read back. Switches
// take a nonzero number as on, so 0.5 and -0.5 both read 1, and periods drop their fraction, so
// 2.9 reads 2.
TEST_F(LinksTest, CompanionWritesConvertWithoutClampingExceptTheSmallestPeriod) {
  ASSERT_TRUE(Parse(kOwners));
  // NaN compares unequal to 0, so a bare "not zero" test would turn the switch on; the expected
  // reading is off, and for a period the smallest one, 1.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double written;
    double read;
  } cases[] = {
      {"k.enabled", 0.5, 1},
      {"k.enabled", 0, 0},
      {"k.enabled", -0.5, 1},
      {"k.enabled", nan, 0},
      {"k.reverse", 0.5, 1},
      {"k.mode", 0, 0},
      {"k.mode", 2, 1},
      {"h.paused", 0.5, 1},
      {"h.paused", 0, 0},
      {"an.refresh_time_ms", 2.9, 2},
      {"an.refresh_time_ms", 2000000, 2000000},
      // A period below one millisecond would make the timer spin: the owners keep one. A huge one saturates.
      {"an.refresh_time_ms", -0.5, 1},
      {"an.refresh_time_ms", 0, 1},
      {"h.refresh_time_ms", -7, 1},
      {"an.refresh_time_ms", 1e12, 2147483647},
      {"an.refresh_time_ms", nan, 1},
      {"an.refresh_time_ms", -1e12, 1},
  };
  for (const Case& c : cases) {
    P(c.name).SetValue(c.written);
    EXPECT_DOUBLE_EQ(P(c.name).GetValue(), c.read) << c.name << " " << c.written;
  }
}

// Writing the current value again is silent for enabled and reverse, but is announced each time
// for mode, refresh_time_ms and paused.
TEST_F(LinksTest, CompanionsWithAnOwnerEventNotifyOnChangeOnlyTheOthersOnEveryWrite) {
  ASSERT_TRUE(Parse(kOwners));
  struct Case {
    const char* name;
    double value;     // the current value, written again
    int eachRewrite;  // notifications per rewrite
  } cases[] = {
      {"k.enabled", 1, 0}, {"k.reverse", 0, 0}, {"k.mode", 1, 1}, {"an.refresh_time_ms", 20, 1}, {"h.paused", 0, 1}};
  for (const Case& c : cases) {
    EventCounter changed(P(c.name).GetValueChangedEvent());
    P(c.name).SetValue(c.value);
    P(c.name).SetValue(c.value);
    // Take also resets the count; otherwise the check after the real change would still see the
    // rewrites.
    EXPECT_EQ(changed.Take(), 2 * c.eachRewrite) << c.name;
    // This gives 0 for a current value of 1 or more, and 1 for 0. The period goes from 20 to a
    // written 0, which its owner keeps as 1, so that is still a change.
    P(c.name).SetValue(1 - std::min(c.value, 1.0));  // a real change is heard once
    EXPECT_EQ(changed.Take(), 1) << c.name;
  }
}

TEST_F(LinksTest, RefreshCompanionDefaultsToThePeriodBeforeTheAttribute) {
  ASSERT_TRUE(Parse(kOwners));
  const double before = P("plain.refresh_time_ms").GetValue();
  // If the built-in period were 20 as well, the checks below could not tell the default from the
  // attribute.
  ASSERT_NE(before, 20);
  EXPECT_DOUBLE_EQ(P("an.refresh_time_ms").GetValue(), 20);
  EXPECT_DOUBLE_EQ(P("an.refresh_time_ms").GetInfo().GetDefault(), before);
  // The maximum only describes the range; the conversion test above writes 2000000 and reads it
  // back whole.
  EXPECT_DOUBLE_EQ(P("an.refresh_time_ms").GetInfo().GetMax(), 1000000);
  EXPECT_DOUBLE_EQ(P("k.mode").GetInfo().GetDefault(), 1);
}

TEST_F(LinksTest, GesturesStayOnTheCompanion) {
  ASSERT_TRUE(Parse(kOwners));
  auto& enabled = P("k.enabled");
  EventCounter begun(enabled.GetCaptureBegunEvent());
  EventCounter ended(enabled.GetCaptureEndedEvent());
  // An end without a begin must stay silent; the zero count of ended below covers this call too.
  enabled.EndCapture();
  enabled.BeginCapture();
  enabled.BeginCapture();
  EXPECT_TRUE(enabled.IsCaptured());
  EXPECT_EQ(begun.Count(), 1);
  EXPECT_EQ(ended.Count(), 0);
  enabled.EndCapture();
  EXPECT_EQ(ended.Count(), 1);
}

TEST_F(LinksTest, DisconnectedCompanionsAnswerTheirDefaultAndWriteNothing) {
  ASSERT_TRUE(Parse(std::string(kOwners) + "<PARAM_LINK id='off' from='a' to='b' enabled='false'/>"));
  // Both companions are moved off their defaults first, so that reading the defaults after the
  // disconnect proves something.
  P("k.enabled").SetValue(0);
  P("an.refresh_time_ms").SetValue(70);
  auto& enabled = P("k.enabled");
  auto& period = P("an.refresh_time_ms");
  auto& off = P("off.enabled");
  EventCounter changed(enabled.GetValueChangedEvent());
  enabled.BeginCapture();
  model.Disconnect();
  EXPECT_FALSE(enabled.IsCaptured());  // cleared silently
  EXPECT_DOUBLE_EQ(enabled.GetValue(), 1);
  // The default of an enabled companion does include the attribute: "off" answers 0 and "k", which
  // has none, answers 1. The default of a period leaves the attribute out.
  EXPECT_DOUBLE_EQ(off.GetValue(), 0);
  EXPECT_DOUBLE_EQ(period.GetValue(), period.GetInfo().GetDefault());
  enabled.SetValue(0);
  // One notification in all, counted over the disconnect and the write that follows it.
  EXPECT_EQ(changed.Count(), 1);
  EXPECT_DOUBLE_EQ(enabled.GetValue(), 1);
}

TEST_F(LinksTest, OnlyRequestedCompanionsAreBuiltAndTheAttributesApplyAnyway) {
  for (const char* id : {"a", "b", "k.enabled"}) model.GetExposure().Request(id);
  ASSERT_TRUE(
      ParseUnrequested("<PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
                       "<PARAM_LINK id='k' from='a' to='b' reverse='true'/>"));
  EXPECT_TRUE(Has("k.enabled"));
  EXPECT_FALSE(Has("k.reverse"));
  P("a").SetValue(3);
  // The reverse attribute works although its companion was never built: 3 on a range up to 10
  // arrives as 7.
  EXPECT_DOUBLE_EQ(P("b").GetValue(), 7);
}

TEST_F(LinksTest, AliveFollowsTheModelAndCannotBeWritten) {
  model.GetExposure().Request("alive");
  ASSERT_TRUE(Parse(kOwners));
  ASSERT_NE(Find<ConstParam>("alive"), nullptr);
  // The object is published under its read-only interface alone, so a lookup for a writable
  // parameter finds nothing.
  EXPECT_EQ(Find<AppEngine::SkinObject::Param>("alive"), nullptr);
  EventCounter changed(Find<ConstParam>("alive")->GetValueChangedEvent());
  EXPECT_DOUBLE_EQ(Find<ConstParam>("alive")->GetValue(), 1);
  model.SetEnabled(false);
  EXPECT_DOUBLE_EQ(Find<ConstParam>("alive")->GetValue(), 0);
  EXPECT_EQ(changed.Count(), 1);
  EXPECT_DOUBLE_EQ(Find<ConstParam>("alive")->GetInfo().GetDefault(), 0);
}

}  // namespace
}  // namespace OrvelTest

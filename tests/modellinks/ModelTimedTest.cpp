// Animators, animated links and histories over time, on a timer the test ticks by hand.
#include <string>

#include "datamodel/timed/CCurveFromParamOverTime.h"
#include "tests/modellinks/LinksFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel;
using AppEngine::SkinObject::ConstCurve;
using AppEngine::SkinObject::ConstSurface;
using DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using DataModel::Objects::CCurveFromParamOverTime;

// The animator stands before the parameter it names, so the two can be joined only once both
// elements are read. Setting the animator gives it a target, and the parameter then follows as the
// timer ticks.
TEST_F(LinksTest, AnimatorGlidesItsParameterOverTicks) {
  ASSERT_TRUE(Parse(
      "<PARAM_ANIMATOR id='anim' param_id='p' duration_ms='100'/><PARAM id='p' max='10' unit='dB' default='2'/>"));
  EXPECT_DOUBLE_EQ(P("anim").GetValue(), 2);  // took the parameter's value and description
  EXPECT_STREQ(P("anim").GetInfo().GetUnit(), "dB");
  P("anim").SetValue(10);
  timer.Tick(50);
  // Half of the 100 ms has passed, so the parameter has gone half the way in a straight line: 2 +
  // (10 - 2) * 50 / 100 = 6.
  EXPECT_NEAR(P("p").GetValue(), 6, 1e-9);
  timer.Tick(50);
  EXPECT_DOUBLE_EQ(P("p").GetValue(), 10);

  model.Clear();
  model.GetExposure().Request("anim2.enabled");
  ASSERT_TRUE(Parse("<PARAM_ANIMATOR id='anim2' param_id='p' enabled='false'/><PARAM id='p' max='10'/>"));
  P("anim2").SetValue(7);  // disabled: carried at once
  EXPECT_DOUBLE_EQ(P("p").GetValue(), 7);
}

// An animator that names itself, or a pair that name each other, hands a change back to where it
// came from. Such a loop must end at the value that was set instead of recursing or drifting.
TEST_F(LinksTest, AnimatorOfItselfOrOfAnotherAnimatorSettles) {
  ASSERT_TRUE(
      Parse("<PARAM_ANIMATOR id='self' param_id='self' duration_ms='0'/><PARAM id='p' max='10'/>"
            "<PARAM_ANIMATOR id='outer' param_id='inner'/><PARAM_ANIMATOR id='inner' param_id='outer'/>"));
  P("self").SetValue(3);
  P("outer").SetValue(4);
  // Each reaches the value it was given (the pair meets on the outer one's) and stays there, ticks after.
  for (int round = 0; round < 2; ++round) {
    // A round lasts 500 ms. The first gives the values time to arrive; the second would reveal one
    // that still moves after settling.
    for (int i = 0; i < 10; ++i) timer.Tick(50);
    EXPECT_DOUBLE_EQ(P("self").GetValue(), 3) << round;
    EXPECT_DOUBLE_EQ(P("outer").GetValue(), 4) << round;
    EXPECT_DOUBLE_EQ(P("inner").GetValue(), 4) << round;
  }
}

// An animator that nobody requested is skipped quietly: the parse succeeds and logs no error.
// Through Parse, an empty param_id and a missing id both fail, with the same message.
TEST_F(LinksTest, AnimatorNeedsBothIdsAndARequest) {
  EXPECT_TRUE(ParseUnrequested("<PARAM_ANIMATOR id='anim' param_id='p'/>"));
  EXPECT_FALSE(Has("anim"));
  EXPECT_TRUE(Messages(Core::kMessageError).empty());
  for (const char* body : {"<PARAM_ANIMATOR id='anim' param_id=''/>", "<PARAM_ANIMATOR param_id='p'/>"}) {
    // Emptied for each body, so that the count of 1 below cannot include the message of the body
    // before.
    log.Clear();
    EXPECT_FALSE(Parse(body)) << body;
    EXPECT_EQ(Count("Cannot create parameter animator, id field is empty."), 1) << body;
  }
}

TEST_F(LinksTest, AnimatedLinkMovesItsDestinationTowardsTheSource) {
  ASSERT_TRUE(
      Parse("<PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
            "<PARAM_ANIMATED_LINK from='a' to='b' duration_ms='200' refresh_time_ms='25'/>"));
  // The link's refresh_time_ms is the period it asks of the timer; duration_ms sets how long the
  // glide takes.
  EXPECT_EQ(timer.OnlyPeriod(), 25);
  P("a").SetValue(8);
  timer.Tick(50);
  // The glide is linear from 0 to 8 over 200 ms: 8 * 50 / 200 = 2 here, and 8 * 150 / 200 = 6
  // after the next tick.
  EXPECT_NEAR(P("b").GetValue(), 2, 1e-9);
  timer.Tick(100);
  EXPECT_NEAR(P("b").GetValue(), 6, 1e-9);
  timer.Tick(100);
  // 250 ms have passed, more than the duration. The value stops at the source's 8; carried on in a
  // straight line it would be 10.
  EXPECT_DOUBLE_EQ(P("b").GetValue(), 8);
}

TEST_F(LinksTest, CurveOverTimeRecordsItsParameterWithItsDefaults) {
  ASSERT_TRUE(
      Parse("<PARAM id='p' max='10'/><CURVE_FROM_PARAM_OVER_TIME id='h' param_id='p' name='History'/>"
            "<CURVE_FROM_PARAM_OVER_TIME id='short' param_id='p' duration_ms='1000' refresh_time_ms='100'/>"));
  auto* history = dynamic_cast<CCurveFromParamOverTime*>(Find<ConstCurve>("h"));
  auto* shorter = dynamic_cast<CCurveFromParamOverTime*>(Find<ConstCurve>("short"));
  ASSERT_NE(history, nullptr);
  ASSERT_NE(shorter, nullptr);
  // Durations are given in milliseconds but kept in seconds: the default is 5, and
  // duration_ms='1000' below reads as 1. The x axis runs backwards from now, hence its minimum of
  // -5.
  EXPECT_DOUBLE_EQ(history->GetHistory().GetDuration(), 5);
  EXPECT_DOUBLE_EQ(history->GetInfo().GetXInfo().GetMin(), -5);
  EXPECT_EQ(history->GetRefreshTime(), 50);
  EXPECT_DOUBLE_EQ(shorter->GetHistory().GetDuration(), 1);
  EXPECT_EQ(shorter->GetRefreshTime(), 100);
  EXPECT_FALSE(history->IsPaused());
  EXPECT_STREQ(history->GetInfo().GetName(), "History");
  P("p").SetValue(3);
  timer.Tick(50);
  // x = 0 is the present, so this reads the sample the 50 ms tick has just recorded.
  EXPECT_DOUBLE_EQ(history->GetValue().GetValue(0), 3);
}

TEST_F(LinksTest, PausedCompanionAloneCreatesTheHistoryWithoutItsName) {
  // Requests must come before the parse, as they decide what it creates. The histories' own ids
  // are left out, so their companions have to appear without them.
  for (const char* id : {"h.paused", "s.paused", "p", "c"}) model.GetExposure().Request(id);
  ASSERT_TRUE(
      ParseUnrequested("<PARAM id='p' max='10'/><CURVE_FROM_PARAM_OVER_TIME id='h' param_id='p' paused='true'/>"
                       "<CURVE id='c'/><SURFACE_FROM_CURVE_OVER_TIME id='s' curve_id='c' paused='True'/>"));
  EXPECT_FALSE(Has("h"));
  EXPECT_FALSE(Has("s"));
  auto& paused = P("h.paused");
  EXPECT_DOUBLE_EQ(paused.GetValue(), 1);
  // ToText allocates the string and hands it over, so the test frees it with delete[].
  char* text = nullptr;
  paused.GetInfo().GetValueToText()->ToText(text, paused.GetValue());
  EXPECT_STREQ(text, "paused");
  delete[] text;
  // The surface's attribute is spelled 'True' and reads as 0, while the curve's lower-case 'true'
  // gave 1.
  EXPECT_DOUBLE_EQ(P("s.paused").GetValue(), 0);
}

TEST_F(LinksTest, SurfaceOverTimeFollowsItsCurve) {
  ASSERT_TRUE(
      Parse("<CURVE id='c' y_max='10' y_default='4'/>"
            "<SURFACE_FROM_CURVE_OVER_TIME id='s' curve_id='c' comment='spectrum history'/>"));
  auto* surface = dynamic_cast<CCaptureSurfaceFromCurveOverTime*>(Find<ConstSurface>("s"));
  ASSERT_NE(surface, nullptr);
  EXPECT_STREQ(surface->GetInfo().GetDescription(), "spectrum history");
  timer.Tick(100);
  // The curve is flat at its y_default, so the captured line holds 4 at any position along it.
  EXPECT_DOUBLE_EQ(surface->GetValue().GetValue(0, 0.5), 4);
}

TEST_F(LinksTest, HistoriesWithoutIdFailDifferently) {
  EXPECT_FALSE(Parse("<SURFACE_FROM_CURVE_OVER_TIME curve_id='c'/>"));
  EXPECT_TRUE(Messages(Core::kMessageError).size() <= 1u);  // only the parse's own failure, no element message
  log.Clear();
  EXPECT_FALSE(Parse("<CURVE_FROM_PARAM_OVER_TIME param_id='p'/>"));
  EXPECT_EQ(Count("Cannot create curve, id field is empty."), 1);
}

TEST_F(LinksTest, TimedObjectsOfAModelWithoutTimerStayStill) {
  AppEngine::CSkinModel still(nullptr, nullptr, &log);
  {
    // The factory lives in its own block, so it is gone before the parsed objects are used.
    AppEngine::CSkinModelFactory other(&log, &parser, &still, nullptr, nullptr);
    ASSERT_TRUE(other.ParseModel(Write("<PARAM id='p' max='10'/><PARAM_ANIMATOR id='anim' param_id='p'/>"
                                       "<PARAM_ANIMATED_LINK from='p' to='p'/>"
                                       "<CURVE_FROM_PARAM_OVER_TIME id='h' param_id='p'/>")
                                     .c_str(),
                                 false));
  }
  auto* anim = AppEngine::FindSkinModelObject<AppEngine::SkinObject::Param>(&still.GetObjects(), "anim", false);
  ASSERT_NE(anim, nullptr);
  // No expectation follows: the test passes if setting an animator that gets no ticks, and then
  // clearing the model, both run through.
  anim->SetValue(5);
  still.Clear();
}

}  // namespace
}  // namespace OrvelTest

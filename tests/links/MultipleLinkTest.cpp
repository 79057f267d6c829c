/*
 * Checks how links with several sources reduce them to one result and write it to every target:
 * numbers through a mux function, curves through an operation, texts through a separator. The
 * tests also pin down when a transfer happens, namely on enabling, on adding an end to an enabled
 * link, on changing a setting and on a source change, and what holds one back. Gestures on the
 * sources are followed through to the targets. Sources and targets are declared before the link
 * that uses them, so the link is destroyed first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datamodel/links/CMultipleCaptureLinks.h"
#include "math/composite/TFunctionsOperation.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/links/LinkFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::CLine;
using OrvelTest::EventCounter;
using OrvelTest::MakeParam;
using Params = std::vector<std::unique_ptr<CCaptureParam>>;

// Gives every parameter the same range. Each one is allocated separately, so pointers handed to a
// link stay valid when the vector grows or moves.
Params MakeParams(std::initializer_list<double> values, double min = 0, double max = 1) {
  Params params;
  for (double v : values) params.push_back(MakeParam(min, max, v));
  return params;
}

struct MuxCase {
  const char* keyword;
  double expected;
};

TEST(MultipleParamLink, MuxKeywordTable) {
  // The sources are 0.2, 0.9 and 0.5, with the sum 1.6. No order test holds for them, because they
  // first rise and then fall. The unknown word "median" gives the mean, not the middle value 0.5,
  // and so does a null keyword.
  const MuxCase cases[] = {
      {"max", 0.9}, {"min", 0.2}, {"mean", 1.6 / 3}, {"-max", -0.9}, {"-min", -0.2},      {"-mean", -1.6 / 3}, {"<", 0},
      {"<=", 0},    {">", 0},     {">=", 0},         {"=", 0},       {"median", 1.6 / 3}, {nullptr, 1.6 / 3},
  };
  for (const MuxCase& c : cases) {
    SCOPED_TRACE(c.keyword ? c.keyword : "(none)");
    Params sources = MakeParams({0.2, 0.9, 0.5});
    // The range reaches down to -1 so that the negated results are not clamped.
    auto target = MakeParam(-1, 1, 0);
    CMultipleCaptureParamLink link;
    link.SetMuxFunction(GetMuxFunction(c.keyword));
    for (auto& s : sources) link.AddSource(s.get());
    link.AddTarget(target.get());
    link.SetEnabled(true);
    EXPECT_DOUBLE_EQ(target->GetValue(), c.expected);
  }
  EXPECT_EQ(GetMuxFunction(">="), &MuxGreaterOrEqual);
}

TEST(MultipleParamLink, OrderTestsStopAtTheFirstFailingPair) {
  struct OrderCase {
    std::initializer_list<double> values;
    const char* keyword;
    double expected;
  };
  // Neighbours are compared in pairs: 0.2, 0.5, 0.5 passes "<" on the first pair and fails on the
  // second, while "<=" accepts both. A single value has no pair that could fail, so the result is
  // 1.
  const OrderCase cases[] = {
      {{0.2, 0.5, 0.9}, "<", 1}, {{0.2, 0.5, 0.5}, "<", 0},  {{0.2, 0.5, 0.5}, "<=", 1},
      {{0.9, 0.5, 0.2}, ">", 1}, {{0.9, 0.9, 0.2}, ">=", 1}, {{0.4, 0.4, 0.4}, "=", 1},
      {{0.4}, ">", 1},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.keyword);
    std::vector<CPlainValue> values;
    for (double v : c.values) values.emplace_back(v);
    // Tells the iterator how to get a value from an element; here the element is the value itself,
    // so the mux functions can be run without parameters or a link.
    struct Same {
      static const Core::TIConstValue<double>& Get(const CPlainValue& v) { return v; }
    };
    Containers::TStdConstIterator<Core::TIConstValue<double>, std::vector<CPlainValue>, Same> it(values);
    EXPECT_EQ(GetMuxFunction(c.keyword)(it), c.expected);
  }
}

TEST(MultipleParamLink, NormalizedMeanIsWrittenIntoEachTargetsRange) {
  auto a = MakeParam(0, 10, 5);
  auto b = MakeParam(0, 1, 1);
  auto target = MakeParam(-1, 1, 0);
  CMultipleCaptureParamLink link;
  link.SetMuxFunction(&MuxMean);
  link.SetNormalized(true);
  link.AddSource(a.get());
  link.AddSource(b.get());
  link.AddTarget(target.get());
  link.SetEnabled(true);
  // The sources normalize to 0.5 and 1, whose mean is 0.75, and in [-1, 1] that is -1 + 0.75 * 2 =
  // 0.5.
  EXPECT_DOUBLE_EQ(target->GetValue(), 0.5);
}

TEST(MultipleParamLink, ReverseMirrorsAsOneMinusTheResult) {
  Params sources = MakeParams({0.9, 0.2});
  auto target = MakeParam(-10, 10, 0);
  CMultipleCaptureParamLink link;
  for (auto& s : sources) link.AddSource(s.get());
  link.AddTarget(target.get());
  link.SetEnabled(true);
  EventCounter reversed(link.GetReverseChangedEvent());
  link.SetReverse(true);
  // Without a mux function set, the link takes the largest source, 0.9, and the reversal gives 1 -
  // 0.9. Mirroring within the target's range would give -0.9.
  EXPECT_DOUBLE_EQ(target->GetValue(), 0.1);
  EXPECT_EQ(reversed.Count(), 1);
  // The range has to grow first, or the 3 would be clamped to 1. The reversal ignores the new
  // range and still yields 1 - 3 = -2.
  sources[0]->GetInfo().SetMax(10);
  sources[0]->SetValue(3);
  EXPECT_DOUBLE_EQ(target->GetValue(), -2);
}

TEST(MultipleParamLink, TriggerWindowGatesSourceChanges) {
  Params sources = MakeParams({0.2, 0.3});
  auto other = MakeParam(0, 1, 0);
  CMultipleCaptureParamLink link;
  link.SetTriggerOnModify(true);
  link.SetUseTriggerMin(true);
  // Both start values are below 0.5, so enabling writes nothing either, and other is still 0 at
  // the first check.
  link.SetTriggerMin(0.5);
  for (auto& s : sources) {
    link.AddSource(s.get());
    link.AddTarget(s.get());
  }
  link.AddTarget(other.get());
  link.SetEnabled(true);
  sources[0]->SetValue(0.4);
  EXPECT_EQ(other->GetValue(), 0);
  EXPECT_EQ(sources[1]->GetValue(), 0.3);
  sources[0]->SetValue(0.6);
  EXPECT_EQ(other->GetValue(), 0.6);
  EXPECT_EQ(sources[1]->GetValue(), 0.6);
  EXPECT_EQ(sources[0]->GetValue(), 0.6);
}

TEST(MultipleParamLink, AnObjectAsSourceAndTarget) {
  Params p = MakeParams({0.2, 0.7, 0.1});
  CMultipleCaptureParamLink link;
  // Enabled before it has any ends, so each addition below acts on a live link.
  link.SetEnabled(true);
  link.AddSource(p[0].get());
  link.AddSource(p[1].get());
  link.AddTarget(p[0].get());
  EXPECT_EQ(p[0]->GetValue(), 0.7) << "adding a target writes all targets";
  link.AddTarget(p[2].get());
  // The largest source is now 0.9 against 0.7, and it goes to the other target.
  p[0]->SetValue(0.9);
  EXPECT_EQ(p[0]->GetValue(), 0.9) << "its own change does not write it";
  EXPECT_EQ(p[2]->GetValue(), 0.9);
  EventCounter begun(p[0]->GetCaptureBegunEvent());
  p[0]->BeginCapture();
  EXPECT_TRUE(p[2]->IsCaptured());
  // The gesture is passed on to p[2] but not back to p[0], where it began.
  EXPECT_EQ(begun.Count(), 1);
}

TEST(MultipleParamLink, TheFirstGestureEndEndsTheTargetsAndDisablingEndsNothing) {
  Params sources = MakeParams({0.1, 0.2});
  auto target = MakeParam(0, 1, 0);
  CMultipleCaptureParamLink link;
  for (auto& s : sources) link.AddSource(s.get());
  link.AddTarget(target.get());
  link.SetEnabled(true);
  sources[0]->BeginCapture();
  sources[1]->BeginCapture();
  EXPECT_TRUE(target->IsCaptured());
  // sources[0] is still in its gesture, yet the target is released: the link does not wait for the
  // last source.
  sources[1]->EndCapture();
  EXPECT_FALSE(target->IsCaptured());

  sources[1]->BeginCapture();
  link.SetEnabled(false);
  EXPECT_TRUE(target->IsCaptured());
  // Disconnect removes the ends but leaves the enabled state alone, which is checked once disabled
  // and once enabled.
  link.Disconnect();
  EXPECT_FALSE(link.IsEnabled());
  link.SetEnabled(true);
  link.Disconnect();
  EXPECT_TRUE(link.IsEnabled());
  EXPECT_EQ(link.GetSourceCount(), 0);
  EXPECT_EQ(link.GetTargetCount(), 0);
}

// Settings re-transfer while paused (skins set them after connecting); source changes wait for the resume.
TEST(MultipleParamLink, PausedLinksTakeSettingsButNotChanges) {
  Params sources = MakeParams({0.2, 0.6});
  auto target = MakeParam(0, 1, 0);
  CMultipleCaptureParamLink link;
  for (auto& s : sources) link.AddSource(s.get());
  link.AddTarget(target.get());
  link.SetEnabled(true);
  link.Pause(true);
  sources[0]->SetValue(0.9);
  EXPECT_EQ(target->GetValue(), 0.6);
  // The new function reads the sources as they are now, so the 0.9 held back by the pause counts:
  // (0.9 + 0.6) / 2 = 0.75.
  link.SetMuxFunction(&MuxMean);
  EXPECT_DOUBLE_EQ(target->GetValue(), 0.75);
  sources[1]->SetValue(0.3);
  EXPECT_DOUBLE_EQ(target->GetValue(), 0.75);
  EventCounter enableChanged(*link.GetEnableChangedEvent());
  link.Pause(false);
  // Resuming catches up with the change to 0.3: (0.9 + 0.3) / 2 = 0.6.
  EXPECT_DOUBLE_EQ(target->GetValue(), 0.6);
  // The counter was attached during the pause, so both events come from the single call that
  // resumes the link.
  EXPECT_EQ(enableChanged.Count(), 2);
}

TEST(MultipleCurveLink, CombinesTheCurvesPointwise) {
  CCaptureCurve f;
  CCaptureCurve g;
  CCaptureCurve target;
  f.SetValue(CLine(3, 1));
  g.SetValue(CLine(1));
  {
    CMultipleCaptureCurveLink link;
    link.AddSource(&f);
    link.AddSource(&g);
    link.AddTarget(&target);
    link.SetEnabled(true);
    EXPECT_EQ(target.GetValue().GetValue(2), 9);  // (3x + 1) + x
    link.SetOperation(Math::CDifferenceOperation());
    EXPECT_EQ(target.GetValue().GetValue(2), 5);  // (3x + 1) - x
    // A constant 4, which makes the difference at 2 equal to 7 - 4 = 3.
    g.SetValue(CLine(0, 4));
    EXPECT_EQ(target.GetValue().GetValue(2), 3);
  }
  // The target still holds (3x + 1) - 4, which is 12 at x = 5, so reading 0 shows that a link
  // without sources writes the zero function.
  CMultipleCaptureCurveLink empty;
  empty.AddTarget(&target);
  empty.SetEnabled(true);
  EXPECT_EQ(target.GetValue().GetValue(5), 0);
}

TEST(MultipleStringLink, JoinsTheTextsWithTheSeparator) {
  CCaptureString a;
  CCaptureString b;
  CCaptureString c;
  CCaptureString target;
  a.SetValue("L");
  b.SetValue("M");
  c.SetValue("S");
  CMultipleCaptureStringLink link;
  link.SetSeparator("/");
  link.AddTarget(&target);
  link.SetEnabled(true);
  EXPECT_STREQ(target.GetValue(), "");
  link.AddSource(&a);
  link.AddSource(&b);
  link.AddSource(&c);
  EXPECT_STREQ(target.GetValue(), "L/M/S");
  // A null separator joins the texts directly, and the change re-joins them at once.
  link.SetSeparator(nullptr);
  EXPECT_STREQ(target.GetValue(), "LMS");
  b.SetValue("");
  EXPECT_STREQ(target.GetValue(), "LS");
}

}  // namespace
}  // namespace Orvel::DataModel::Objects

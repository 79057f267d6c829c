/*
 * Checks formulas whose placeholders follow live data-model objects, and the step that declares
 * the names a formula refers to. A builder turns text into a function, a derived parameter, curve
 * or surface wraps it, and a connect call ties a placeholder name to a source. From then on the
 * source's changes and capture gestures pass through the formula to its own events, which the
 * tests count. A source has to outlive its binding, so the tests either declare it before the
 * formula or disconnect first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/CMemMessageLog.h"
#include "datamodel/derived/TParametrizedCaptureObject.h"
#include "math/formula/FormulaBuilders.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;
using OrvelTest::MakeRangeParam;

// Passes on the builder's null for text it cannot parse, so a test can assert on the pointer
// before using it.
std::unique_ptr<CParametrizedCaptureParam> ParamFormula(const char* text) {
  auto* function = CreateParametrizedConstantFromFormula(text);
  return function != nullptr ? std::make_unique<CParametrizedCaptureParam>(function) : nullptr;
}

class FormulaObjectTest : public ::testing::Test {
 protected:
  std::unique_ptr<CCaptureParam> a = MakeRangeParam(0, 10, 0.5);
  std::unique_ptr<CCaptureParam> b = MakeRangeParam(0, 10, 1);
  // Declared after a and b so that it is destroyed first, while its sources still exist.
  std::unique_ptr<CParametrizedCaptureParam> formula = ParamFormula("2*a + b");
};

TEST_F(FormulaObjectTest, FollowsItsBoundParametersWithOneNotificationPerChange) {
  ASSERT_TRUE(formula);
  EventCounter changed(formula->GetValueChangedEvent());
  EXPECT_EQ(formula->GetValue(), 0);
  formula->ConnectParameter("a", *a);
  formula->BindParameter("b", *b);
  // Unbound placeholders count as 0, so each binding moves the value and notifies: to 2*0.5 = 1
  // with a, then to 1 + 1 = 2 with b.
  EXPECT_EQ(changed.Take(), 2);
  EXPECT_EQ(formula->GetValue(), 2);
  a->SetValue(1);
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_EQ(formula->GetValue(), 3);
}

TEST_F(FormulaObjectTest, ANameUsedTwiceIsSetByOneBindingAndNotifiesOncePerChange) {
  auto squared = ParamFormula("a*a + a");
  // Counting starts before the binding, so the final 2 is one notification for the binding and one
  // for the change of a, although a occurs three times in the text. The values are 0.5*0.5 + 0.5 =
  // 0.75 and 2*2 + 2 = 6.
  EventCounter changed(squared->GetValueChangedEvent());
  squared->ConnectParameter("a", *a);
  EXPECT_EQ(squared->GetValue(), 0.75);
  a->SetValue(2);
  EXPECT_EQ(squared->GetValue(), 6);
  EXPECT_EQ(changed.Count(), 2);
}

TEST_F(FormulaObjectTest, OverlappingGesturesShowAsOne) {
  formula->ConnectParameter("a", *a);
  formula->ConnectParameter("b", *b);
  EventCounter begun(formula->GetCaptureBegunEvent());
  EventCounter ended(formula->GetCaptureEndedEvent());
  // The formula counts open gestures across its sources: 1, 2, back to 1, then 0. The step from 0
  // to 1 raises begun and the step from 1 to 0 raises ended; the ones between are silent.
  a->BeginCapture();
  b->BeginCapture();
  a->EndCapture();
  EXPECT_EQ(begun.Count(), 1);
  EXPECT_EQ(ended.Count(), 0);
  b->EndCapture();
  EXPECT_EQ(ended.Count(), 1);
  EXPECT_FALSE(formula->IsCaptured());
}

// A gesture that began before the binding ends after it: the counter goes to -1 and a later single gesture only
// moves it between -1 and 0, unseen, until Disconnect resets it.
TEST_F(FormulaObjectTest, AnEndWithoutItsBeginningOffsetsTheCounterUntilDisconnect) {
  a->BeginCapture();
  formula->ConnectParameter("a", *a);
  EventCounter begun(formula->GetCaptureBegunEvent());
  EventCounter ended(formula->GetCaptureEndedEvent());
  a->EndCapture();
  EXPECT_EQ(formula->GetCaptureCount(), -1);
  a->BeginCapture();
  a->EndCapture();
  EXPECT_EQ(begun.Count() + ended.Count(), 0);
  formula->Disconnect();
  // A second call with nothing bound is harmless and leaves the counter at 0.
  formula->Disconnect();
  EXPECT_EQ(formula->GetCaptureCount(), 0);
  formula->ConnectParameter("a", *a);
  a->BeginCapture();
  EXPECT_EQ(begun.Count(), 1);
}

// With b unbound the value is 2*4 + 0 = 8. The second source is a local that dies with the test
// body, before the fixture's formula does, so the binding has to be dropped at the end.
TEST_F(FormulaObjectTest, RebindingDetachesTheFirstSource) {
  auto other = MakeRangeParam(0, 10, 4);
  formula->ConnectParameter("a", *a);
  formula->ConnectParameter("a", *other);
  EXPECT_EQ(formula->GetValue(), 8);
  EventCounter changed(formula->GetValueChangedEvent());
  a->SetValue(3);
  // Gestures are tried as well as values, because a leftover gesture listener would shift the
  // capture counter even if values were no longer followed.
  a->BeginCapture();
  EXPECT_EQ(changed.Count(), 0);
  EXPECT_EQ(formula->GetCaptureCount(), 0);
  EXPECT_EQ(formula->GetValue(), 8);
  a->EndCapture();
  formula->Disconnect();  // before the source goes
}

TEST_F(FormulaObjectTest, DisconnectKeepsTheLastValuesAndHearsNothingMore) {
  formula->ConnectParameter("a", *a);
  formula->Disconnect();
  EventCounter changed(formula->GetValueChangedEvent());
  a->SetValue(5);
  EXPECT_EQ(changed.Count(), 0);
  // Still 2*0.5 + 0 from the time of the binding; neither the new 5 nor a reset to 0 shows.
  EXPECT_EQ(formula->GetValue(), 1);
  EXPECT_EQ(formula->GetBindingsCount(), 0);
}

TEST_F(FormulaObjectTest, AFormulaWithoutPlaceholdersNeverNotifies) {
  auto constant = ParamFormula("2*pi");
  EventCounter changed(constant->GetValueChangedEvent());
  constant->ConnectParameter("a", *a);  // no such placeholder
  a->SetValue(2);
  EXPECT_EQ(changed.Count(), 0);
  EXPECT_NEAR(constant->GetValue(), 6.283185307179586, 1e-12);
}

TEST(FormulaCurve, CurveAndSurfacePlaceholdersFollowTheirObjects) {
  std::unique_ptr<Math::IFunction> twice(CreateFunctionFromFormula("2*x", "x"));
  CCaptureCurve g;
  g.SetValue(*twice);
  CCaptureSurface h;
  auto k = MakeRangeParam(0, 10, 1);
  CParametrizedCaptureCurve formula(CreateParametrizedFunctionFromFormula("g(x) + h(x, 1) + k", "x"));
  // At x = 3 the unbound g gives 3, h(3, 1) gives (3 + 1) / 2 = 2 and k gives 0.
  EXPECT_EQ(formula.GetValue().GetValue(3), 3 + 2 + 0);  // unbound: identity, average, 0
  EventCounter changed(formula.GetValueChangedEvent());
  formula.ConnectCurve("g", g);
  formula.ConnectSurface("h", h);
  formula.ConnectParameter("k", *k);
  EXPECT_EQ(changed.Take(), 3);
  // The bound h still has its initial content, which also gives 2 here, so binding it notified
  // without changing the value at this point.
  EXPECT_EQ(formula.GetValue().GetValue(3), 6 + 2 + 1);
  std::unique_ptr<Math::IFunction> thrice(CreateFunctionFromFormula("3*x", "x"));
  g.SetValue(*thrice);
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_EQ(formula.GetValue().GetValue(3), 9 + 2 + 1);
}

TEST(FormulaSurface, BindsLikeTheOthers) {
  auto a = MakeRangeParam(0, 10, 2);
  CParametrizedCaptureSurface formula(CreateParametrizedBinaryFunctionFromFormula("a*x - y", "x", "y"));
  formula.ConnectParameter("a", *a);
  // 2*5 - 2 = 8, which also shows that x is the first argument and y the second.
  EXPECT_EQ(formula.GetValue().GetValue(5, 2), 8);
}

// The exposure registry as the skin model offers it: records what was requested.
struct CRequests {
  // Each name is copied into a string, so the list does not depend on how long the caller's
  // pointer stays valid.
  void Request(const char* name) { names.emplace_back(name); }
  std::vector<std::string> names;
};

// The text names the surface first and the parameter last, so the expected order comes from the
// kind of object and not from the position in the formula. The argument x is not requested.
TEST(DeclareFormulaReferences, RequestsParametersThenCurvesThenSurfaces) {
  std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> function(
      CreateParametrizedFunctionFromFormula("s(x, 1) + c(x) + p", "x"));
  CoreUtilities::CMemMessageLog messages;
  CRequests requests;
  EXPECT_TRUE(DeclareFormulaReferences(&messages, requests, "f", function.get()));
  EXPECT_EQ(requests.names, std::vector<std::string>({"p", "c", "s"}));
  EXPECT_EQ(messages.GetMessageCount(), 0);
}

TEST(DeclareFormulaReferences, AnInvalidFormulaIsReportedAndRequestsNothing) {
  CoreUtilities::CMemMessageLog messages;
  CRequests requests;
  // The text breaks off after the operator, so the builder returns null. That null is how the
  // declaring step learns that the formula is invalid.
  const Math::TIParametrizedFunction<Math::IConstant>* none = CreateParametrizedConstantFromFormula("1 +");
  ASSERT_EQ(none, nullptr);
  EXPECT_FALSE(DeclareFormulaReferences(&messages, requests, "level", none));
  ASSERT_EQ(messages.GetMessageCount(Core::kMessageError), 1);
  EXPECT_STREQ(messages.GetEntry(0).text.GetText(), "level: cannot create object (invalid formula)");
  EXPECT_TRUE(requests.names.empty());
  EXPECT_FALSE(DeclareFormulaReferences(nullptr, requests, nullptr, none));  // no log: nothing to write to
}

}  // namespace
}  // namespace Orvel::DataModel::Objects

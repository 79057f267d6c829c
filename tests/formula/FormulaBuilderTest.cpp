/*
 * Checks, through plain evaluation, what the formula builders return for constants, functions of
 * one variable, binary functions and their parametrized forms. A builder hands back a new object
 * that the caller owns, or null when it refuses the text, so results go into unique_ptr before
 * use. The parametrized tests first compile, then bind values, curves or surfaces by name, and
 * evaluate again through GetFunction. Expected values are small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "math/formula/FormulaBuilders.h"
#include "math/library/FunctionsLibrary.h"
#include "math/library/TFunction.h"

using namespace Orvel::Math;

namespace {

// A refused formula becomes NAN, which compares unequal to everything, so a table row whose text
// fails to compile fails its check instead of crashing on a null pointer.
double Eval(const char* text) {
  std::unique_ptr<IConstant> c(CreateConstantFromFormula(text));
  return c ? c->GetValue() : NAN;
}

// Takes ownership of the iterator and deletes it on return. An iterator must report done until
// First is called, hence the check before the loop. The set drops order and repeats, so callers
// compare only which names occur.
std::set<std::string> Names(Orvel::Containers::IConstValueIterator<const char*>* it) {
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> owned(it);
  std::set<std::string> names;
  EXPECT_TRUE(it->IsDone());
  for (it->First(); !it->IsDone(); it->Next()) names.insert(it->Current());
  return names;
}

TEST(FormulaBuilder, ConstantEvaluationTable) {
  struct Case {
    const char* text;
    double value;
  };
  // Several rows pin rules that differ from common maths notation: powers group to the left, so
  // 2^3^2 is 8^2 = 64, and minus binds tighter than a power, so -2^2 is (-2)^2 = 4. Comparisons
  // and logic give 1 or 0, which is why true + true is 2. The stray ~ is skipped, leaving 1 + 2.
  const Case cases[] = {
      {"2+3", 5},       {"2*pi", 6.283185307179586},
      {"min(3, 2)", 2}, {"max(3, 2)", 3},
      {"exp(1)", M_E},  {"true", 1},
      {"false", 0},     {"true + true", 2},
      {"1 < 2", 1},     {"not 0", 1},
      {"1.5", 1.5},     {".5", 0.5},
      {"1 + ~2", 3},    {"2^3^2", 64},
      {"-2^2", 4},      {"10-4-3", 3},
      {"7 % 4", 3},     {"2 = 2 and 3 <> 4", 1},
      {"abs(-3)", 3},   {"sqrt(16) + floor(2.7)", 6},
      {"1 || 0", 1},    {"2 >= 3", 0},
      {"-(-4)", 4},     {"round(2.5) - ceil(0.2)", 2},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Eval(c.text), c.value) << c.text;
}

TEST(FormulaBuilder, InvalidEverywhere) {
  // Names are case-sensitive, so PI and Exp are unknown although pi and exp work. A constant has
  // no variables, so a free name such as x is refused as well.
  const char* invalid[] = {
      "x",     "PI",           "gain",     "Exp(1)", "min(1)", "min(1, 2, 3)", "if(1, 2, 3)", "f()",
      "'abc'", "#2014-01-01#", "abs('a')", "1 2",    "",       "1 +",          "(((1)"};
  for (const char* text : invalid) {
    EXPECT_EQ(std::unique_ptr<IConstant>(CreateConstantFromFormula(text)), nullptr) << text;
  }
  EXPECT_EQ(CreateConstantFromFormula(nullptr), nullptr);
  // These stay refused even where unknown names are allowed. Texts such as x and gain are left out
  // because the parametrized builder accepts a free name as a parameter.
  for (const char* text : {"min(1, 2, 3)", "if(1, 2, 3)", "f()", "'abc'", "#2014-01-01#", "abs('a')"}) {
    std::unique_ptr<TIParametrizedFunction<IConstant>> p(CreateParametrizedConstantFromFormula(text));
    EXPECT_EQ(p, nullptr) << text;
  }
}

TEST(FormulaBuilder, Variables) {
  std::unique_ptr<IFunction> square(CreateFunctionFromFormula("x^2 - x", "x"));
  ASSERT_TRUE(square);
  EXPECT_DOUBLE_EQ(square->GetValue(3), 6);
  std::unique_ptr<IFunction> negate(CreateFunctionFromFormula("-x", "x"));
  EXPECT_DOUBLE_EQ(negate->GetValue(2), -2);
  // The built-in constant wins over a variable of the same name: at 1 the result is still
  // 3.14159..., not 1.
  std::unique_ptr<IFunction> shadowed(CreateFunctionFromFormula("pi", "pi"));
  EXPECT_DOUBLE_EQ(shadowed->GetValue(1), 3.141592653589793);
  // With no variable name x is an unknown name and the build fails, while 2*3 below needs no
  // variable and builds.
  EXPECT_EQ(CreateFunctionFromFormula("x", nullptr), nullptr);
  std::unique_ptr<IFunction> noVariable(CreateFunctionFromFormula("2*3", nullptr));
  EXPECT_DOUBLE_EQ(noVariable->GetValue(0), 6);

  std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
      CreateParametrizedBinaryFunctionFromFormula("x - y", "x", "y"));
  ASSERT_TRUE(surface);
  EXPECT_DOUBLE_EQ(surface->GetFunction()->GetValue(5, 2), 3);
  std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> same(
      CreateParametrizedBinaryFunctionFromFormula("a - 1", "a", "a"));
  EXPECT_DOUBLE_EQ(same->GetFunction()->GetValue(5, 100), 4);  // equal names mean x
}

TEST(FormulaBuilder, ParametersBindInPlace) {
  std::unique_ptr<TIParametrizedFunction<IConstant>> p(CreateParametrizedConstantFromFormula("a*a + Gain*2"));
  ASSERT_TRUE(p);
  const IConstant* f = p->GetFunction();
  // Parameters start at 0, so the formula gives 0 before anything is bound.
  EXPECT_DOUBLE_EQ(f->GetValue(), 0);
  EXPECT_TRUE(p->SetParameter("a", 3));
  // Lookup is by exact case: gain does not reach Gain. An unknown or null name is reported with
  // false and changes nothing, as the sum checked below shows.
  EXPECT_FALSE(p->SetParameter("gain", 1));
  EXPECT_TRUE(p->SetParameter("Gain", 1));
  EXPECT_FALSE(p->SetParameter("missing", 1));
  EXPECT_FALSE(p->SetParameter(nullptr, 1));
  // Binding changes the existing function and does not build another, so a pointer fetched earlier
  // stays valid and sees the new values: 3*3 + 1*2 = 11.
  EXPECT_EQ(p->GetFunction(), f);
  EXPECT_DOUBLE_EQ(f->GetValue(), 11);
  EXPECT_EQ(Names(p->GetParameterNames()), (std::set<std::string>{"a", "Gain"}));
}

TEST(FormulaBuilder, UnboundCurvesAndSurfacesForwardToTheirDefaults) {
  std::unique_ptr<TIParametrizedFunction<IConstant>> p(CreateParametrizedConstantFromFormula("f(g(2)) + h(1, 3)"));
  ASSERT_TRUE(p);
  // Unbound f and g hand their argument on, so f(g(2)) is 2, and unbound h(1, 3) gives the other
  // 2. Binding h to the product makes it 1*3, and the sum becomes 2 + 3 = 5.
  EXPECT_DOUBLE_EQ(p->GetFunction()->GetValue(), 4);
  EXPECT_EQ(Names(p->GetCurveNames()), (std::set<std::string>{"f", "g"}));
  EXPECT_EQ(Names(p->GetSurfaceNames()), (std::set<std::string>{"h"}));
  EXPECT_TRUE(p->SetSurface("h", *TBinaryFunction<&FunctionsLibrary::Product>::GetInstance()));
  EXPECT_DOUBLE_EQ(p->GetFunction()->GetValue(), 5);
}

TEST(FormulaBuilder, RebindingACurveMovesEveryPlaceToTheNewCopy) {
  std::unique_ptr<TIParametrizedFunction<IFunction>> p(CreateParametrizedFunctionFromFormula("f(x) + f(1) + f", "x"));
  ASSERT_TRUE(p);
  // One name can be a parameter and a curve at once: the bare f is a parameter, f(x) and f(1) are
  // a curve, and each is bound on its own.
  EXPECT_EQ(Names(p->GetParameterNames()), (std::set<std::string>{"f"}));
  EXPECT_EQ(Names(p->GetCurveNames()), (std::set<std::string>{"f"}));
  EXPECT_TRUE(p->SetCurve("f", *TFunction<&FunctionsLibrary::Square>::GetInstance()));
  EXPECT_DOUBLE_EQ(p->GetFunction()->GetValue(3), 9 + 1 + 0);
  // The second binding must replace the first at both call sites. If one kept the square, the
  // result at 3 would be -3 + 1 or 9 - 1 instead of -4.
  EXPECT_TRUE(p->SetCurve("f", *TFunction<&FunctionsLibrary::Negate>::GetInstance()));
  EXPECT_DOUBLE_EQ(p->GetFunction()->GetValue(3), -3 - 1 + 0);
  EXPECT_TRUE(p->SetParameter("f", 10));
  EXPECT_DOUBLE_EQ(p->GetFunction()->GetValue(3), -3 - 1 + 10);
  // No call of f has two arguments, so there is no surface of that name to bind.
  EXPECT_FALSE(p->SetSurface("f", *TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance()));
}

TEST(FormulaBuilder, CompilesAreIndependentAndThreadSafe) {
  std::unique_ptr<TIParametrizedFunction<IConstant>> a(CreateParametrizedConstantFromFormula("k + 1"));
  std::unique_ptr<TIParametrizedFunction<IConstant>> b(CreateParametrizedConstantFromFormula("k + 1"));
  // Equal texts must not share parameter storage: a becomes 5 + 1 while b stays at 0 + 1.
  a->SetParameter("k", 5);
  EXPECT_DOUBLE_EQ(a->GetFunction()->GetValue(), 6);
  EXPECT_DOUBLE_EQ(b->GetFunction()->GetValue(), 1);

  std::vector<std::thread> threads;
  // Sized before the threads start and never resized, so each thread writes only its own element
  // without a lock. The totals are read after the joins.
  std::vector<int> ok(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&ok, t] {
      for (int i = 0; i < 100; ++i) ok[t] += Eval("sin(0) + max(2, 3) * 2") == 6.0;
    });
  for (auto& th : threads) th.join();
  for (int n : ok) EXPECT_EQ(n, 100);
}

}  // namespace

// Evaluating a function object, of any class and in any configuration, allocates nothing: it may run
// on the audio thread.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "math/composite/CBinaryFunctionComposition.h"
#include "math/composite/CBinaryFunctionsCombination.h"
#include "math/composite/CConstantComposition.h"
#include "math/composite/CConstantsCombination.h"
#include "math/composite/CFunctionsCombination.h"
#include "math/composite/CFunctionsComposition.h"
#include "math/composite/TFunctionsOperation.h"
#include "math/functions/CConstant.h"
#include "math/library/TFunction.h"
#include "math/lut/LUTFunctions.h"
#include "math/proxies/CFunctionProxy.h"
#include "math/swept/CSweptCurvesFunction.h"
#include "math/swept/CSweptValues.h"
#include "tests/support/AllocCounter.h"

namespace {

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;

// Negative, zero, fractional and very large inputs, so that functions are also called outside
// their usual domain and far beyond the ends of the tables, which span -2 to 2.
const double kArguments[] = {-1e9, -3.0, -0.5, 0.0, 0.25, 1.0, 7.5, 1e9};

// The kernels are template arguments, and the comma fold adds one object for each, in the order
// given. A new kernel is covered by adding it to the list at the call.
template <double (*... Kernels)(double)>
void AddUnary(std::vector<std::unique_ptr<IFunction>>& functions) {
  (functions.emplace_back(new TFunction<Kernels>()), ...);
}

template <double (*... Kernels)(double, double)>
void AddBinary(std::vector<std::unique_ptr<IBinaryFunction>>& surfaces) {
  (surfaces.emplace_back(new TBinaryFunction<Kernels>()), ...);
}

// Loads a lookup function's table with 16 entries over -2 to 2 and returns the same pointer, so
// the call can sit inside emplace_back. The caller keeps ownership.
template <class F>
F* Filled(F* function) {
  auto& table = function->GetTable();
  table.SetCount(16);
  table.SetMin(-2);
  table.SetMax(2);
  // The remainder makes the values rise and fall, for example 2 at i = 3 and 4 at i = 5, so
  // neighbouring entries differ and interpolation has real work to do.
  for (int i = 0; i < 16; ++i) table.SetValue(i, static_cast<typename F::T>(i * i % 7));
  return function;
}

// Builds all the objects first and only then opens the counting scope, since construction and
// table filling may allocate while evaluation may not. A new function class is covered by adding
// an instance to one of the three vectors before the scope.
TEST(FunctionEvaluation, AllocatesNothing) {
  std::vector<std::unique_ptr<IConstant>> constants;
  std::vector<std::unique_ptr<IFunction>> functions;
  std::vector<std::unique_ptr<IBinaryFunction>> surfaces;

  AddUnary<&FL::Identity, &FL::Negate, &FL::Not, &FL::Round, &FL::Abs, &FL::Square, &FL::SquareRoot, &FL::Exp, &FL::Log,
           &FL::NormLog, &FL::NormLog1, &FL::NormLog2, &FL::NormLog3, &FL::NormExp, &FL::NormExp1, &FL::NormExp2,
           &FL::NormExp3, &FL::TodB, &FL::FromdB, &FL::Cos, &FL::Sin, &FL::Tan, &FL::Cosh, &FL::Sinh, &FL::Tanh,
           &FL::Floor, &FL::Ceil>(functions);
  AddBinary<&FL::Sum, &FL::Difference, &FL::Product, &FL::Division, &FL::Power, &FL::Modulo, &FL::Module, &FL::Min,
            &FL::Max, &FL::Average, &FL::Distance, &FL::Equality, &FL::NotEqual, &FL::LowerThan, &FL::LowerThanEqual,
            &FL::GreaterThan, &FL::GreaterThanEqual, &FL::And, &FL::Or, &FL::X, &FL::Y>(surfaces);

  constants.emplace_back(new CConstant(2.0));
  constants.emplace_back(new CConstantComposition(new TFunction<&FL::Exp>(), new CConstant(1.0), true));
  constants.emplace_back(
      new CConstantsCombination(new CConstant(1.0), new CConstant(2.0), new TBinaryFunction<&FL::Power>(), true));

  functions.emplace_back(new CConstantFunction(2.0));
  functions.emplace_back(new CFunctionProxy(new TFunction<&FL::Sin>(), true));
  // The second operand is a proxy with no target, so evaluation with nothing behind the proxy is
  // counted as well.
  functions.emplace_back(new CFunctionsCombination(new TFunction<&FL::Sin>(), new CFunctionProxy(),
                                                   new TBinaryFunction<&FL::Product>(), true));
  // Slot 1 of the three is left unset on purpose of coverage: a chain with a gap must be evaluated
  // without allocating too.
  auto* chain = new CFunctionsComposition(3, true);
  chain->SetItem(0, new TFunction<&FL::Square>());
  chain->SetItem(2, new TFunction<&FL::Negate>());
  functions.emplace_back(chain);
  // Despite the variable's name this is a division, and its last slot stays unset.
  auto* sum = new CDivisionOperation(3, true);
  sum->SetItem(0, new TFunction<&FL::Exp>());
  sum->SetItem(1, new CConstantFunction(3.0));
  functions.emplace_back(sum);
  functions.emplace_back(Filled(new CFloatNearestLUTFunction()));
  functions.emplace_back(Filled(new CFloatLinearLUTFunction()));
  functions.emplace_back(Filled(new CFloatSplineLUTFunction()));
  functions.emplace_back(Filled(new CFloatDeprecatedCircularLUTFunction()));
  functions.emplace_back(Filled(new CDoubleNearestLUTFunction()));
  functions.emplace_back(Filled(new CDoubleLinearLUTFunction()));
  functions.emplace_back(Filled(new CDoubleSplineLUTFunction()));
  auto* ring = new CDoubleCircularLUTFunction(
      8, [](double x) { return x * x; }, 0.0, 7.0);
  ring->SetRing(3, 2, 6);
  functions.emplace_back(ring);
  // The float ring gets its last two SetRing arguments in falling order, 6 then 2, where the
  // double ring has 2 then 6, so both orders are evaluated.
  auto* floatRing = new CFloatCircularLUTFunction(
      8, [](float x) { return x; }, 0.0f, 7.0f);
  floatRing->SetRing(5, 6, 2);
  functions.emplace_back(floatRing);
  auto* swept = new CSweptValues();
  swept->SetPointsCount(8);
  // Twelve values go in with a points count of 8, so evaluation starts after more values were
  // added than that count.
  for (int i = 0; i < 12; ++i) swept->AddValue(0.1 * i, i);
  functions.emplace_back(swept);

  surfaces.emplace_back(new CConstantBinaryFunction(2.0));
  surfaces.emplace_back(new CBinaryFunctionProxy());
  surfaces.emplace_back(
      new CBinaryFunctionComposition(new TFunction<&FL::Abs>(), new TBinaryFunction<&FL::Min>(), true));
  // Left as constructed, with no operands set, to cover the unconfigured case.
  surfaces.emplace_back(new CBinaryFunctionsCombination());
  auto* curves = new CSweptCurvesFunction();
  curves->SetPointsCount(4);
  // Six curves for a points count of 4, the same overrun as for the swept values above.
  for (int i = 0; i < 6; ++i) curves->AddCurve(i, CConstantFunction(i));
  surfaces.emplace_back(curves);

  // Collects each result so that the calls have a visible effect. Should an input yield NaN, the
  // final check still passes, because NaN is unequal to every number.
  double sink = 0.0;
  // Counting starts here, so nothing between this line and the checks may allocate, the loops
  // included; they only walk vectors that are already filled.
  const OrvelTest::AllocScope scope;
  for (const auto& c : constants) sink += c->GetValue();
  for (const auto& f : functions)
    for (double x : kArguments) sink += f->GetValue(x);
  // Each surface is evaluated on all pairs of the eight arguments, 64 calls in total.
  for (const auto& s : surfaces)
    for (double x : kArguments)
      for (double y : kArguments) sink += s->GetValue(x, y);
  EXPECT_EQ(scope.Allocations(), 0u);
  // Checked separately so that an evaluation which only frees memory obtained earlier is caught as
  // well.
  EXPECT_EQ(scope.Deallocations(), 0u);
  EXPECT_NE(sink, 1.2345);  // keeps the evaluations
}

}  // namespace

// Cost of one evaluation of typical function objects, through their interface as every caller does.
#include <benchmark/benchmark.h>

#include <memory>

#include "math/composite/CFunctionsCombination.h"
#include "math/composite/CFunctionsComposition.h"
#include "math/library/TFunction.h"
#include "math/lut/LUTFunctions.h"

namespace {

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;

// Arguments spread over the range so that branches and table positions vary.
template <class Evaluate>
void Sweep(benchmark::State& state, Evaluate evaluate) {
  // Both ends of the range are evaluated: x runs from -1 to 1 in steps of 1/256, which makes 513
  // different arguments before it starts again.
  double x = -1.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluate(x));
    // 0.00390625 is exactly 1/256, so every sum is exact in a double and each pass visits the same
    // points, however long the run.
    x += 0.00390625;
    if (x > 1.0) x = -1.0;
  }
}

void LibraryKernel(benchmark::State& state) {
  // Bound to the interface type, so the timed call is IFunction::GetValue and not a direct call of
  // NormLog1.
  const IFunction& function = *TFunction<&FL::NormLog1>::GetInstance();
  Sweep(state, [&](double x) { return function.GetValue(x); });
}
BENCHMARK(LibraryKernel);

// (sin x * x) + (x^2 - exp x): a combination of combinations of library functions.
void ThreeLevelCombination(benchmark::State& state) {
  auto* left = new CFunctionsCombination(new TFunction<&FL::Sin>(), new TFunction<&FL::Identity>(),
                                         new TBinaryFunction<&FL::Product>(), true);
  auto* right = new CFunctionsCombination(new TFunction<&FL::Square>(), new TFunction<&FL::Exp>(),
                                          new TBinaryFunction<&FL::Difference>(), true);
  // Only root is held here. left and right are passed on as raw pointers and must not be deleted
  // in this function.
  const std::unique_ptr<IFunction> root(new CFunctionsCombination(left, right, new TBinaryFunction<&FL::Sum>(), true));
  Sweep(state, [&](double x) { return root->GetValue(x); });
}
BENCHMARK(ThreeLevelCombination);

void FourItemComposition(benchmark::State& state) {
  // The size given here matches the four slots, 0 to 3, which are all filled before the first
  // evaluation.
  auto chain = std::make_unique<CFunctionsComposition>(4, true);
  chain->SetItem(0, new TFunction<&FL::Abs>());
  chain->SetItem(1, new TFunction<&FL::NormLog2>());
  chain->SetItem(2, new TFunction<&FL::Square>());
  chain->SetItem(3, new TFunction<&FL::NormExp2>());
  const IFunction& function = *chain;
  Sweep(state, [&](double x) { return function.GetValue(x); });
}
BENCHMARK(FourItemComposition);

template <class F>
void Spline1024(benchmark::State& state) {
  using T = typename F::T;
  // The table is built before the sweep, so its construction is not timed. Its interval, -1 to 1,
  // is the one Sweep covers, so no argument falls outside it. The sampled function works in the
  // table's own type T.
  const F table(
      1024, [](T x) { return x * x * x - x; }, T(-1), T(1));
  const IFunction& function = table;
  Sweep(state, [&](double x) { return function.GetValue(x); });
}
BENCHMARK_TEMPLATE(Spline1024, CDoubleSplineLUTFunction);
BENCHMARK_TEMPLATE(Spline1024, CFloatSplineLUTFunction);

}  // namespace

// Costs of the timer-driven and formula objects: a tick of 1,000 parameter timer proxies with nothing to do and
// with every source changed, what a source change costs the source's thread, and one read of a 20-node formula.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/loop/ITimerProvider.h"
#include "datamodel/derived/TParametrizedCaptureObject.h"
#include "datamodel/objects/CMTCaptureParam.h"
#include "datamodel/timed/CCaptureParamTimerProxy.h"
#include "math/formula/FormulaBuilders.h"

using namespace Orvel;

namespace {

// Ticks every registered target when told.
class CTicker : public System::ITimerProvider {
 public:
  void AddTimer(int, Core::ICommand* target) override { mTargets.push_back(target); }
  void RemoveTimer(Core::ICommand* target, bool deleteTarget) override {
    std::erase(mTargets, target);
    if (deleteTarget) delete target;
  }
  void Tick() {
    for (Core::ICommand* target : mTargets) target->Execute();
  }

 private:
  std::vector<Core::ICommand*> mTargets;
};

struct CProxies {
  explicit CProxies(int count) {
    for (int i = 0; i < count; ++i) {
      sources.push_back(std::make_unique<DataModel::Objects::CMTCaptureParam>());
      sources.back()->GetInfo().SetMax(1e9);
      proxies.push_back(std::make_unique<DataModel::Objects::CConstCaptureParamTimerProxy>(*sources.back(), ticker));
    }
  }
  ~CProxies() { proxies.clear(); }
  CTicker ticker;
  std::vector<std::unique_ptr<DataModel::Objects::CMTCaptureParam>> sources;
  std::vector<std::unique_ptr<DataModel::Objects::CConstCaptureParamTimerProxy>> proxies;
};

void TickOf1000ProxiesIdle(benchmark::State& state) {
  CProxies set(1000);
  for (auto _ : state) set.ticker.Tick();
  state.SetLabel("ns per tick of all 1,000");
}
BENCHMARK(TickOf1000ProxiesIdle);

void TickOf1000ProxiesAllChanged(benchmark::State& state) {
  CProxies set(1000);
  double value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    value += 1;
    for (auto& source : set.sources) source->SetValue(value);
    state.ResumeTiming();
    set.ticker.Tick();
  }
  state.SetLabel("ns per tick of all 1,000, each re-reading and notifying");
}
BENCHMARK(TickOf1000ProxiesAllChanged);

// What the source's thread pays for one change seen by a proxy: the parameter's own notification plus the
// proxy's one atomic store.
void SourceChangeWithProxy(benchmark::State& state) {
  CProxies set(1);
  double value = 0;
  for (auto _ : state) set.sources[0]->SetValue(value += 1);
}
BENCHMARK(SourceChangeWithProxy);

void SourceChangeWithoutProxy(benchmark::State& state) {
  DataModel::Objects::CMTCaptureParam source;
  source.GetInfo().SetMax(1e18);
  double value = 0;
  for (auto _ : state) source.SetValue(value += 1);
}
BENCHMARK(SourceChangeWithoutProxy);

// 2*a + b*c - d/(e+1) + min(f, g) * sqrt(h) + a*a: names bound to parameters, about 20 nodes.
void GetValueOfA20NodeFormula(benchmark::State& state) {
  auto* function = CreateParametrizedConstantFromFormula("2*a + b*c - d/(e+1) + min(f, g)*sqrt(h) + a*a");
  if (function == nullptr) {
    state.SkipWithError("formula did not compile");
    return;
  }
  DataModel::Objects::CParametrizedCaptureParam formula(function);
  std::map<std::string, std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
    auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
    param->GetInfo().SetMax(10);
    param->SetValue(2);
    formula.ConnectParameter(name, *param);
    params[name] = std::move(param);
  }
  for (auto _ : state) benchmark::DoNotOptimize(formula.GetValue());
  formula.Disconnect();
}
BENCHMARK(GetValueOfA20NodeFormula);

}  // namespace

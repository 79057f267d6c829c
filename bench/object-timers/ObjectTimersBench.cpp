// The cost of engine objects seen through timer proxies: what a change costs the thread that makes it, and what
// one tick of a skin model with many proxies costs its thread.
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/threads/CCriticalSection.h"
#include "plugin/mtobjects/MTObjects.h"
#include "plugin/timed/TCaptureObjectTimerProxy.h"

namespace {

using namespace Orvel;
using Proxy = DataModel::TConstCaptureObjectTimerProxy<const char*, DataModel::Objects::IConstStringInfo>;

// Keeps the targets; the benchmark runs them as one tick.
class CTickList : public System::ITimerProvider {
 public:
  void AddTimer(int, Core::ICommand* target) override { targets.push_back(target); }
  void RemoveTimer(Core::ICommand* target, bool deleteTarget) override {
    std::erase(targets, target);
    if (deleteTarget) delete target;
  }
  void Tick() {
    for (auto* target : targets) target->Execute();
  }
  std::vector<Core::ICommand*> targets;
};

struct Model {
  explicit Model(int count) : locks(count), sources(count) {
    for (int i = 0; i < count; ++i) {
      sources[i].SetLock(&locks[i]);
      sources[i].SetValue("0.000 dB");
      proxies.push_back(std::make_unique<Proxy>(sources[i], timer));
    }
  }
  ~Model() { proxies.clear(); }
  CTickList timer;
  std::vector<System::CCriticalSection> locks;
  std::vector<Audio::Plugin::CMTOutputString> sources;
  std::vector<std::unique_ptr<Proxy>> proxies;
};

// The engine's side of a change: the proxy's handler is one atomic store.
void BM_SourceNotify(benchmark::State& state) {
  Model model(1);
  auto& event = model.sources[0].GetValueChangedEvent();
  auto* notify = dynamic_cast<Core::INotify*>(&event);
  for (auto _ : state) notify->Notify();
}
BENCHMARK(BM_SourceNotify);

// One tick over 500 idle proxies, and over 500 whose source changed since the last tick.
void BM_Tick(benchmark::State& state) {
  const bool changing = state.range(0) != 0;
  Model model(500);
  auto notifyAll = [&] {
    for (auto& source : model.sources) dynamic_cast<Core::INotify*>(&source.GetValueChangedEvent())->Notify();
  };
  for (auto _ : state) {
    if (changing) {
      state.PauseTiming();
      notifyAll();
      state.ResumeTiming();
    }
    model.timer.Tick();
  }
  state.SetLabel(changing ? "500 changing" : "500 idle");
}
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

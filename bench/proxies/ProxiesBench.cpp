// Costs of the thread proxies: what a source change costs the source thread, what applying it costs the GUI
// thread, and how many updates the GUI runs when a source changes 1,000 times a second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "core/loop/CMessageLoop.h"
#include "datamodel/proxies/TCaptureValueMTProxy.h"
#include "datamodel/proxies/TObjectMTProxy.h"
#include "math/functions/CConstant.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"

using namespace Orvel;

namespace {

// Runs the calls posted to it when told; the queue is reserved, so posting itself costs next to nothing.
class CQueue : public System::IThreadInvoker {
 public:
  CQueue() { mCalls.reserve(1 << 16); }
  bool InvokeSync(Core::ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  bool InvokeAsync(Core::ICommand* command, bool owned) override {
    if (mCalls.size() == mCalls.capacity()) RunAll();
    mCalls.emplace_back(command, owned);
    return true;
  }
  void RunAll() {
    for (size_t i = 0; i < mCalls.size(); ++i) {
      mCalls[i].first->Execute();
      if (mCalls[i].second) delete mCalls[i].first;
    }
    mCalls.clear();
  }

 private:
  std::vector<std::pair<Core::ICommand*, bool>> mCalls;
};

// A value-changed listener that only counts.
struct CCount : Core::ICommand {
  explicit CCount(int& n) : count(n) {}
  void Execute() override { ++count; }
  int& count;
};

// The source's own cost, without a proxy: the baseline for the figures below.
void ParamSourceChangeWithoutProxy(benchmark::State& state) {
  DataModel::Objects::CCaptureParam param;
  param.GetInfo().SetMax(2);
  int i = 0;
  for (auto _ : state) param.SetValue(1 + (++i & 1));
}
BENCHMARK(ParamSourceChangeWithoutProxy);

// A source change seen by a proxy: pending store, comparison, post (the update runs outside the timing, batched).
void ParamSourceChange(benchmark::State& state) {
  CQueue queue;
  DataModel::Objects::CCaptureParam param;
  param.GetInfo().SetMax(2);
  DataModel::CParamMTProxy proxy(param, &queue, &queue);
  int i = 0;
  for (auto _ : state) param.SetValue(1 + (++i & 1));
  queue.RunAll();
}
BENCHMARK(ParamSourceChange);

// A source change and its applied update with one listener.
void ParamChangeAndUpdate(benchmark::State& state) {
  CQueue queue;
  DataModel::Objects::CCaptureParam param;
  param.GetInfo().SetMax(2);
  DataModel::CParamMTProxy proxy(param, &queue, &queue);
  int notified = 0;
  CCount listener(notified);
  proxy.GetValueChangedEvent().AddListener(&listener);
  int i = 0;
  for (auto _ : state) {
    param.SetValue(1 + (++i & 1));
    queue.RunAll();
  }
  proxy.GetValueChangedEvent().RemoveAllListener(&listener);
  benchmark::DoNotOptimize(notified);
}
BENCHMARK(ParamChangeAndUpdate);

void TextSourceChangeWithoutProxy(benchmark::State& state) {
  DataModel::Objects::CCaptureString text;
  const char* values[2] = {"Low shelf 120 Hz", "High shelf 8 kHz"};
  int i = 0;
  for (auto _ : state) text.SetValue(values[++i & 1]);
}
BENCHMARK(TextSourceChangeWithoutProxy);

void TextSourceChange(benchmark::State& state) {
  CQueue queue;
  DataModel::Objects::CCaptureString text;
  DataModel::CStringMTProxy proxy(text, &queue, &queue);
  const char* values[2] = {"Low shelf 120 Hz", "High shelf 8 kHz"};
  int i = 0;
  for (auto _ : state) text.SetValue(values[++i & 1]);
  queue.RunAll();
}
BENCHMARK(TextSourceChange);

void TextChangeAndUpdate(benchmark::State& state) {
  CQueue queue;
  DataModel::Objects::CCaptureString text;
  DataModel::CStringMTProxy proxy(text, &queue, &queue);
  const char* values[2] = {"Low shelf 120 Hz", "High shelf 8 kHz"};
  int i = 0;
  for (auto _ : state) {
    text.SetValue(values[++i & 1]);
    queue.RunAll();
  }
}
BENCHMARK(TextChangeAndUpdate);

void CurveSourceChangeWithoutProxy(benchmark::State& state) {
  DataModel::Objects::CCaptureCurve curve;
  const Math::CConstantFunction values[2] = {Math::CConstantFunction(1.0), Math::CConstantFunction(2.0)};
  int i = 0;
  for (auto _ : state) curve.SetValue(values[++i & 1]);
}
BENCHMARK(CurveSourceChangeWithoutProxy)->Unit(benchmark::kMicrosecond);

// A curve change seen by a proxy: one more clone, the pending swap, and a post only when nothing waited.
void CurveSourceChange(benchmark::State& state) {
  CQueue queue;
  DataModel::Objects::CCaptureCurve curve;
  DataModel::CCurveMTProxy proxy(curve, &queue, &queue);
  const Math::CConstantFunction values[2] = {Math::CConstantFunction(1.0), Math::CConstantFunction(2.0)};
  int i = 0;
  for (auto _ : state) curve.SetValue(values[++i & 1]);
  queue.RunAll();
}
BENCHMARK(CurveSourceChange)->Unit(benchmark::kMicrosecond);

void CurveChangeAndUpdate(benchmark::State& state) {
  CQueue queue;
  DataModel::Objects::CCaptureCurve curve;
  DataModel::CCurveMTProxy proxy(curve, &queue, &queue);
  const Math::CConstantFunction values[2] = {Math::CConstantFunction(1.0), Math::CConstantFunction(2.0)};
  int i = 0;
  for (auto _ : state) {
    curve.SetValue(values[++i & 1]);
    queue.RunAll();
  }
}
BENCHMARK(CurveChangeAndUpdate)->Unit(benchmark::kMicrosecond);

// One second of a model thread changing a parameter and a curve every millisecond, while the GUI thread either
// sleeps on its run loop (woken by every post) or is pumped by the host's idle call every 20 ms. Counters: the
// updates the GUI ran for the 1,000 changes of each kind.
void UpdatesFor1000ChangesASecond(benchmark::State& state) {
  const bool hostIdle = state.range(0) != 0;
  for (auto _ : state) {
    GUI::CRunLoop runLoop;
    GUI::CRunLoopThreadInvoker gui(&runLoop);
    System::CMessageLoop models;
    models.Start();
    DataModel::Objects::CCaptureParam param;
    param.GetInfo().SetMax(1000);
    DataModel::Objects::CCaptureCurve curve;
    int paramUpdates = 0;
    int curveUpdates = 0;
    {
      DataModel::CParamMTProxy paramProxy(param, &gui, &models);
      DataModel::CCurveMTProxy curveProxy(curve, &gui, &models);
      CCount paramCount(paramUpdates);
      CCount curveCount(curveUpdates);
      paramProxy.GetValueChangedEvent().AddListener(&paramCount);
      curveProxy.GetValueChangedEvent().AddListener(&curveCount);

      std::atomic<bool> done{false};
      std::thread clock([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= 1000; ++i) {
          std::this_thread::sleep_until(start + std::chrono::milliseconds(i));
          struct CChange : Core::ICommand {
            CChange(DataModel::Objects::CCaptureParam& p, DataModel::Objects::CCaptureCurve& c, int v)
                : param(p), curve(c), value(v) {}
            void Execute() override {
              param.SetValue(value);
              curve.SetValue(Math::CConstantFunction(value));
            }
            DataModel::Objects::CCaptureParam& param;
            DataModel::Objects::CCaptureCurve& curve;
            int value;
          };
          models.InvokeAsync(new CChange(param, curve, i), true);
        }
        done = true;
      });
      while (!done.load()) {
        if (hostIdle) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          runLoop.Pump();
        } else {
          runLoop.WaitAndPump(5);
        }
      }
      clock.join();
      models.InvokeSync(new Core::TCommand<GUI::CRunLoop>(&runLoop, &GUI::CRunLoop::Wake), true);
      while (gui.GetPendingCount() > 0) runLoop.Pump();
      paramProxy.GetValueChangedEvent().RemoveAllListener(&paramCount);
      curveProxy.GetValueChangedEvent().RemoveAllListener(&curveCount);
    }
    models.Stop();
    state.counters["param_updates"] = paramUpdates;
    state.counters["curve_updates"] = curveUpdates;
  }
}
BENCHMARK(UpdatesFor1000ChangesASecond)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("host_idle_20ms")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

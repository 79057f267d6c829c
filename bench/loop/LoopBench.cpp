// Message loop figures: the round trip of a synchronous call from another thread, and how many
// asynchronous calls per second the loop thread runs; the same for the GUI run loop's posted calls; what running
// a host's idle call on the editor's fiber adds, and one round of a parked wait.
#include "core/commands/ICommand.h"
#include "core/loop/CMessageLoop.h"
#include "core/threads/CEvent.h"
#include "platform/runloop/CModalFiber.h"
#include "platform/runloop/CRunLoop.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

using Orvel::Core::ICommand;

class CCount : public ICommand {
 public:
  void Execute() override { count.fetch_add(1, std::memory_order_relaxed); }
  std::atomic<long> count{0};
};

class CSignal : public ICommand {
 public:
  void Execute() override { done.Set(); }
  Orvel::System::CWaitableEvent done{false};
};

void InvokeSyncRoundTrip(benchmark::State& state) {
  Orvel::System::CMessageLoop loop;
  loop.Start();
  CCount command;
  for (auto _ : state) loop.InvokeSync(&command, false);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(InvokeSyncRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void InvokeAsyncThroughput(benchmark::State& state) {
  Orvel::System::CMessageLoop loop;
  loop.Start();
  CCount command;
  CSignal marker;
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) loop.InvokeAsync(&command, false);
    // Asynchronous calls run in order, so the marker runs after the whole batch.
    loop.InvokeAsync(&marker, false);
    marker.done.Wait(-1);
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(InvokeAsyncThroughput)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void RunLoopPostAndPump(benchmark::State& state) {
  Orvel::GUI::CRunLoop loop;
  CCount command;
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) loop.Post(&command, false);
    loop.Pump();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(RunLoopPostAndPump)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The cost every idle call of an open editor now pays: its work run on the fiber's stack and back.
void FiberRunOfAnIdleCall(benchmark::State& state) {
  Orvel::GUI::CModalFiber fiber;
  long runs = 0;
  for (auto _ : state) fiber.Run([&runs] { ++runs; });
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(FiberRunOfAnIdleCall)->Unit(benchmark::kNanosecond);

// One idle call's round of a parked menu or dialog: resumed, parked again.
void FiberRoundOfAParkedWait(benchmark::State& state) {
  Orvel::GUI::CModalFiber fiber;
  fiber.Run([&fiber] {
    while (fiber.Park()) {
    }
  });
  for (auto _ : state) fiber.Resume();
  fiber.Cancel();
}
BENCHMARK(FiberRoundOfAParkedWait)->Unit(benchmark::kNanosecond);

}  // namespace

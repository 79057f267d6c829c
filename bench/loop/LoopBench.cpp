// Message loop figures: the round trip of a synchronous call from another thread, and how many
// asynchronous calls per second the loop thread runs; the same for the GUI run loop's posted calls; what running
// a host's idle call on the editor's fiber adds, and one round of a parked wait; what one 50 ms wake-up costs the
// thread that sleeps for it, a plain sleeper's and a message loop's.
#include "core/commands/ICommand.h"
#include "core/loop/CMessageLoop.h"
#include "core/threads/CEvent.h"
#include "platform/runloop/CModalFiber.h"
#include "platform/runloop/CRunLoop.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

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

// Processor time, user and kernel, of the calling thread.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr int kWakeUps = 20;
constexpr uint64_t kPeriod = 50000000;  // the engine's idle timer

// Counts its ticks and takes the thread's processor time at the first and the last of one measure.
class CWakeUpMeter : public ICommand {
 public:
  void Execute() override {
    const int tick = ticks.fetch_add(1);
    if (tick == 0) start = ThreadSeconds();
    if (tick == kWakeUps) {
      perWakeUp = (ThreadSeconds() - start) / kWakeUps;
      done.Set();
    }
  }
  void Reset() { ticks = 0; }
  std::atomic<int> ticks{kWakeUps + 1};
  double start = 0.0;
  double perWakeUp = 0.0;
  Orvel::System::CWaitableEvent done{false};
};

// A plain thread sleeping on one futex word until the next period on the monotonic clock: the floor, what the
// kernel's timer, scheduling and return cost.
class CPlainSleeper {
 public:
  explicit CPlainSleeper(CWakeUpMeter& meter)
      : mThread([this, &meter] {
          uint64_t start = Orvel::System::CPreciseCPUWatch::Now();
          while (!mStopping.load()) {
            const uint64_t due = start + kPeriod;
            mStop.WaitUntilNanoseconds(static_cast<long long>(due));
            start = Orvel::System::CPreciseCPUWatch::Now();
            meter.Execute();
          }
        }) {}
  ~CPlainSleeper() {
    mStopping.store(true);
    mStop.Set();
    mThread.join();
  }

 private:
  Orvel::System::CSingleWaiterEvent mStop;
  std::atomic<bool> mStopping{false};
  std::thread mThread;
};

// The processor time one 50 ms wake-up costs its thread, for N plain sleepers (floor_us) and, in the same waits, N
// message loops whose only timer does nothing (loop_us, the time reported): the difference is the loop's own work
// around a tick. Run pinned to one quiet core.
void IdleWakeUp(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<CWakeUpMeter>> floorMeters, loopMeters;
  std::vector<std::unique_ptr<CPlainSleeper>> sleepers;
  std::vector<std::unique_ptr<Orvel::System::CMessageLoop>> loops;
  for (int i = 0; i < count; ++i) {
    floorMeters.push_back(std::make_unique<CWakeUpMeter>());
    sleepers.push_back(std::make_unique<CPlainSleeper>(*floorMeters.back()));
    loopMeters.push_back(std::make_unique<CWakeUpMeter>());
    loops.push_back(std::make_unique<Orvel::System::CMessageLoop>());
    loops.back()->Start();
    loops.back()->AddTimer(static_cast<int>(kPeriod / 1000000), loopMeters.back().get());
  }
  auto measure = [](std::vector<std::unique_ptr<CWakeUpMeter>>& meters) {
    double sum = 0.0;
    for (auto& meter : meters) {
      meter->done.Wait(-1);
      sum += meter->perWakeUp;
    }
    return sum / static_cast<double>(meters.size());
  };
  double floorSum = 0.0, loopSum = 0.0;
  for (auto _ : state) {
    for (auto& meter : floorMeters) meter->Reset();
    for (auto& meter : loopMeters) meter->Reset();
    const double floor = measure(floorMeters);
    const double loop = measure(loopMeters);
    floorSum += floor;
    loopSum += loop;
    state.SetIterationTime(loop);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floorSum / n * 1e6;
  state.counters["loop_us"] = loopSum / n * 1e6;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    loops[i]->RemoveTimer(loopMeters[i].get(), false);
    loops[i]->Stop();
  }
}
BENCHMARK(IdleWakeUp)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

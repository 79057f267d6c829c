// Costs of the framework's hottest small operations: a change notification, a lock, string growth.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/events/CMTEventProvider.h"
#include "core/string/CCharString.h"
#include "core/threads/CCriticalSection.h"

namespace {

// The cheapest useful listener: it bumps a counter the compiler may not drop, so the time measured
// is mostly the provider's own.
class CCount : public Orvel::Core::ICommand {
 public:
  void Execute() override { benchmark::DoNotOptimize(++count); }
  long count = 0;
};

template <class Provider>
void NotifyListeners(benchmark::State& state) {
  Provider provider;
  // Sized once and never grown afterwards, because the provider is given the address of each
  // element and a reallocation would move them.
  std::vector<CCount> listeners(static_cast<size_t>(state.range(0)));
  for (CCount& listener : listeners) provider.AddListener(&listener);
  for (auto _ : state) provider.Notify();
  // Counts calls to listeners, not notifications: with 16 listeners, one Notify adds 16 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(NotifyListeners, Orvel::Core::CEventProvider)->Arg(1)->Arg(16);
BENCHMARK_TEMPLATE(NotifyListeners, Orvel::System::CMTEventProvider)->Arg(1)->Arg(16);

// One thread takes and releases the lock, so this is the cost without contention.
void LockUnlock(benchmark::State& state) {
  Orvel::System::CCriticalSection lock;
  for (auto _ : state) {
    lock.Lock();
    lock.Unlock();
  }
}
BENCHMARK(LockUnlock);

void AppendCharacters(benchmark::State& state) {
  for (auto _ : state) {
    // A new string in every pass makes the growth start from empty each time; with the argument
    // 1000, that is 1,000 appends of one character.
    Orvel::Core::CCharString text;
    for (int i = 0; i < state.range(0); ++i) text.Append("x", 1, false);
    benchmark::DoNotOptimize(text.GetText());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AppendCharacters)->Arg(1000);

}  // namespace

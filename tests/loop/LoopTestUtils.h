#pragma once
#include "core/commands/ICommand.h"
#include "core/loop/IThreadInvoker.h"
#include "core/loop/ITimerProvider.h"
#include "tests/loop/ManualTimerProvider.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace LoopTest {

// A command running a function; reports its own deletion through an optional flag.
class CFnCommand : public Orvel::Core::ICommand {
 public:
  explicit CFnCommand(std::function<void()> fn, std::atomic<bool>* deleted = nullptr)
      : mFn(std::move(fn)), mDeleted(deleted) {}
  ~CFnCommand() override {
    if (mDeleted) *mDeleted = true;
  }
  void Execute() override {
    if (mFn) mFn();
  }

 private:
  std::function<void()> mFn;
  std::atomic<bool>* mDeleted;
};

// Waits (with a generous limit for loaded machines) until the condition holds.
inline bool WaitFor(const std::function<bool()>& condition, int limitMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Returns once every call queued on the invoker before it has run (a synchronous call would overtake them).
inline void Drain(Orvel::System::IThreadInvoker& invoker) {
  std::atomic<bool> reached{false};
  invoker.InvokeAsync(new CFnCommand([&reached] { reached = true; }), true);
  WaitFor([&] { return reached.load(); });
}

// An invoker whose thread never gets round to its calls until the test runs them.
class CQueueInvoker : public Orvel::System::IThreadInvoker {
 public:
  ~CQueueInvoker() override { DropAll(); }
  bool InvokeSync(Orvel::Core::ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  bool InvokeAsync(Orvel::Core::ICommand* command, bool owned) override {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back({command, owned});
    return true;
  }
  size_t Pending() {
    std::lock_guard<std::mutex> lock(mutex);
    return queue.size();
  }
  void RunAll() {
    std::vector<std::pair<Orvel::Core::ICommand*, bool>> calls;
    {
      std::lock_guard<std::mutex> lock(mutex);
      calls.swap(queue);
    }
    for (auto& call : calls) {
      call.first->Execute();
      if (call.second) delete call.first;
    }
  }
  void DropAll() {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& call : queue)
      if (call.second) delete call.first;
    queue.clear();
  }
  std::mutex mutex;
  std::vector<std::pair<Orvel::Core::ICommand*, bool>> queue;
};

}  // namespace LoopTest

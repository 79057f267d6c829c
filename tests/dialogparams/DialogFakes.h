/*
 * Lets a test decide when and on which thread things happen around a MIDI assignment. Writes to
 * the assignment pass through one helper that counts them and raises the event, and commands
 * posted to the invoker wait in its queue until the test drains it. A listener that only counts
 * shows how many notifications got through.
 */
#pragma once
// An assignment that keeps its fields as atomics, notifies its thread-safe event only on a change and counts the
// writes it receives; and a GUI-thread invoker whose queue the test drains.
#include <atomic>
#include <climits>
#include <functional>
#include <mutex>
#include <vector>

#include "core/commands/ICommand.h"
#include "core/events/CMTEventProvider.h"
#include "core/loop/IThreadInvoker.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace DialogParamsTest {

class FakeAssignment : public Orvel::Audio::Plugin::IMIDICCSetting {
 public:
  void SetMIDIEnabled(bool v) override { Set(midi, v); }
  bool IsMIDIEnabled() const override { return midi; }
  int GetType() const override { return 0; }
  // The type is fixed at 0; a write to it is dropped without being counted or announced.
  void SetType(int) override {}
  int GetChannel() const override { return channel; }
  void SetChannel(int v) override { Set(channel, v); }
  int GetNumber() const override { return number; }
  void SetNumber(int v) override { Set(number, v); }
  void SetAutomationEnabled(bool v) override { Set(automation, v); }
  bool IsAutomationEnabled() const override { return automation; }
  int GetCurve() const override { return curve; }
  void SetCurve(int v) override { Set(curve, v); }
  double GetMin() const override { return min; }
  void SetMin(double v) override { Set(min, v); }
  double GetMax() const override { return max; }
  void SetMax(double v) override { Set(max, v); }
  Orvel::Core::IEventProvider& GetChangedEvent() override { return changed; }

  // The tests rely on these starting values: writing 65 to the number, for example, is a write
  // that changes nothing.
  std::atomic<bool> midi{false}, automation{false};
  std::atomic<int> channel{3}, number{65}, curve{6};
  std::atomic<double> min{-24}, max{24};
  std::atomic<int> writes{0};
  Orvel::System::CMTEventProvider changed;

 private:
  template <class A, class T>
  void Set(A& field, T value) {
    // Counted before the comparison, so writes that change nothing count too. The exchange stores
    // the value and returns the old one in a single atomic step, so the decision to notify holds
    // when several threads write.
    ++writes;
    if (field.exchange(value) != value) changed.Notify();
  }
};

class Counter : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++count; }
  // A plain int, so the command must run on one thread at a time.
  int count = 0;
};

// Runs what was posted when the GUI thread drains it.
class QueueInvoker : public Orvel::System::IThreadInvoker {
 public:
  ~QueueInvoker() override { Drop(); }
  bool InvokeSync(Orvel::Core::ICommand*, bool) override { return false; }
  // With owned set the queue takes over the command and deletes it after running it, or unrun in
  // Drop.
  bool InvokeAsync(Orvel::Core::ICommand* command, bool owned) override {
    std::lock_guard<std::mutex> lock(mMutex);
    mQueue.push_back({command, owned});
    return true;
  }
  int Drain() {
    std::vector<Item> items;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      // The queue is taken out under the lock and run without it, so a command may post again
      // without deadlock; what it posts waits for the next call.
      items.swap(mQueue);
    }
    for (const Item& item : items) {
      item.command->Execute();
      if (item.owned) delete item.command;
    }
    return static_cast<int>(items.size());
  }
  void Drop() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const Item& item : mQueue) {
      if (item.owned) delete item.command;
    }
    mQueue.clear();
  }

 private:
  struct Item {
    Orvel::Core::ICommand* command;
    bool owned;
  };
  std::mutex mMutex;
  std::vector<Item> mQueue;
};

}  // namespace DialogParamsTest

#pragma once
#include "core/loop/ITimerProvider.h"
#include "platform/runloop/CRunLoop.h"

#include <unordered_map>

namespace Orvel::GUI {

// Timers on the GUI thread's run loop, one run-loop timer per target. They fire in every mode the loop is
// pumped in, modal loops included. Used on the run loop's thread only.
class CRunLoopTimerProvider : public virtual System::ITimerProvider {
 public:
  // Without a run loop, timers are kept unscheduled until SetRunLoop.
  explicit CRunLoopTimerProvider(CRunLoop* runLoop = nullptr);
  ~CRunLoopTimerProvider() override;
  CRunLoopTimerProvider(const CRunLoopTimerProvider&) = delete;
  CRunLoopTimerProvider& operator=(const CRunLoopTimerProvider&) = delete;

  // First fire one period from now; a period of 0 or less fires once.
  void AddTimer(int milliseconds, Core::ICommand* target) override;
  void RemoveTimer(Core::ICommand* target, bool deleteTarget) override;

  // Moves every timer to another run loop; fire dates do not change.
  void SetRunLoop(CRunLoop* runLoop);
  CRunLoop* GetRunLoop() const { return mRunLoop; }

 private:
  struct Timer {
    uint64_t firstFire;  // used while unscheduled
    uint64_t interval;
    CRunLoop::TimerId id;  // 0 while unscheduled
    bool spent;            // a one-shot timer that has fired
  };

  uint64_t Now() const;

  CRunLoop* mRunLoop;
  std::unordered_map<Core::ICommand*, Timer> mTimers;
};

}  // namespace Orvel::GUI

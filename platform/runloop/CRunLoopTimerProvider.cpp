/*
 * Keeps one record per target and mirrors it as a timer on the bound run loop, if there is one.
 * The record holds a fire time and a period, so a timer can wait without a loop. SetRunLoop takes
 * the timers off the old loop before it schedules them on the new one.
 */
#include "platform/runloop/CRunLoopTimerProvider.h"

#include "core/loop/CPreciseCPUWatch.h"

namespace Orvel::GUI {

CRunLoopTimerProvider::CRunLoopTimerProvider(CRunLoop* runLoop) : mRunLoop(runLoop) {}

CRunLoopTimerProvider::~CRunLoopTimerProvider() {
  if (mRunLoop)
    for (auto& item : mTimers) mRunLoop->RemoveTimer(item.second.id);
}

uint64_t CRunLoopTimerProvider::Now() const {
  return mRunLoop ? mRunLoop->Now() : System::CPreciseCPUWatch::Now();
}

void CRunLoopTimerProvider::AddTimer(int milliseconds, Core::ICommand* target) {
  if (!target) return;
  // An earlier timer of this target goes first: overwriting its record would lose the id needed to
  // take it off the loop.
  RemoveTimer(target, false);
  const uint64_t interval = milliseconds > 0 ? static_cast<uint64_t>(milliseconds) * 1000000ull : 0;
  Timer timer{Now() + interval, interval, 0, false};
  if (mRunLoop) timer.id = mRunLoop->AddTimer(timer.firstFire, timer.interval, target);
  mTimers[target] = timer;
}

void CRunLoopTimerProvider::RemoveTimer(Core::ICommand* target, bool deleteTarget) {
  auto found = mTimers.find(target);
  if (found != mTimers.end()) {
    if (mRunLoop) mRunLoop->RemoveTimer(found->second.id);
    mTimers.erase(found);
  }
  if (deleteTarget && target) delete target;
}

void CRunLoopTimerProvider::SetRunLoop(CRunLoop* runLoop) {
  if (runLoop == mRunLoop) return;
  for (auto& item : mTimers) {
    Timer& timer = item.second;
    if (mRunLoop) {
      if (!mRunLoop->HasTimer(timer.id)) {
        // A one-shot timer that has fired stays fired.
        timer.id = 0;
        timer.spent = true;
        continue;
      }
      // Read before the removal, after which the loop no longer knows the time. A repeating timer
      // due in 3 ms is thus still due in 3 ms on the new loop.
      timer.firstFire = mRunLoop->GetFireTime(timer.id);
      mRunLoop->RemoveTimer(timer.id);
      timer.id = 0;
    }
  }
  mRunLoop = runLoop;
  if (!mRunLoop) return;
  for (auto& item : mTimers) {
    Timer& timer = item.second;
    if (timer.spent) continue;
    timer.id = mRunLoop->AddTimer(timer.firstFire, timer.interval, item.first);
  }
}

}  // namespace Orvel::GUI

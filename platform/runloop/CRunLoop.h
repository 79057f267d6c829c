#pragma once
#include "core/commands/ICommand.h"
#include "platform/runloop/IRunLoopClock.h"

#include <cstdint>
#include <memory>

namespace Orvel::GUI {

// The GUI thread's run loop: posted commands, a timer heap and extra file descriptors (such as the X11
// connection), woken through an eventfd. It owns no thread: whoever owns the GUI thread pumps it (the editor's
// idle call, modal loops, tests). Post may be called from any thread; timers and descriptors belong to the loop's
// thread.
class CRunLoop {
 public:
  using TimerId = uint64_t;

  // Bound to the constructing thread. Without a clock, the monotonic system clock is used.
  explicit CRunLoop(const IRunLoopClock* clock = nullptr);
  // Posted commands that have not run are deleted unrun when owned.
  ~CRunLoop();
  CRunLoop(const CRunLoop&) = delete;
  CRunLoop& operator=(const CRunLoop&) = delete;

  // False when the wake-up descriptor could not be created; the loop then still runs when pumped.
  bool IsValid() const;

  void BindToCurrentThread();
  bool IsCurrentThread() const;
  // The loop bound to the calling thread, or null.
  static CRunLoop* GetCurrent();

  uint64_t Now() const;

  // Any thread: the command runs on the loop's thread at the next pump; a blocked wait wakes up.
  void Post(Core::ICommand* command, bool owned);
  void Wake();

  // A timer first due at firstFire (clock nanoseconds), then every interval; an interval of 0 fires once.
  // Missed periods are not made up: a late timer fires once and keeps its phase.
  TimerId AddTimer(uint64_t firstFire, uint64_t interval, Core::ICommand* target);
  void RemoveTimer(TimerId id);
  bool HasTimer(TimerId id) const;
  // The next fire time, or 0 when the timer does not exist.
  uint64_t GetFireTime(TimerId id) const;
  int GetTimerCount() const;

  // For a loop of another thread, which may have gone meanwhile: nothing when it has (or is going now).
  static void RemoveDescriptorIfLive(CRunLoop* loop, int fd);
  static void WakeIfLive(CRunLoop* loop);

  // The command runs whenever the descriptor is readable (or hung up). One command per descriptor.
  bool AddDescriptor(int fd, Core::ICommand* onReadable);
  void RemoveDescriptor(int fd);
  // Whether this loop's pumps poll the descriptor and run that command when it is readable.
  bool Watches(int fd, const Core::ICommand* onReadable) const;

  // Runs what is due now without blocking: posted commands, due timers, ready descriptors.
  // Returns the number of callbacks run.
  int Pump();
  // Like Pump, but stops taking posted commands and timers once the clock reaches deadline (clock nanoseconds);
  // what is left runs at later pumps, in order. At least one callback runs when something is due.
  int PumpUntil(uint64_t deadline);
  // Posted commands not yet run.
  int GetPostedCount() const;
  // Waits up to maxWaitMilliseconds (-1: no limit) for the next timer, a post or a ready descriptor, then pumps.
  int WaitAndPump(int maxWaitMilliseconds);
  // The same wait, running nothing: returns once something may be due (the next pump runs it).
  void Wait(int maxWaitMilliseconds);

 private:
  struct Impl;
  int Dispatch(int pollTimeout, uint64_t deadline = 0, bool run = true);
  int WaitTimeout(int maxWaitMilliseconds) const;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace Orvel::GUI

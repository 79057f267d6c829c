#pragma once
// Events one thread waits on and another signals. CEvent resets manually and wakes every waiter;
// CWaitableEvent resets itself when a wait consumes the signal and wakes one waiter. A signal
// given while nobody waits stays pending; several Set calls before a Wait count as one.
// Wait (ms; negative: no limit) returns true when signalled or timed out, false only on a
// system error. Nobody may be waiting when an event is destroyed.
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cstdint>

namespace Orvel::System {

// Deadline of a timed wait: `now` plus `nanoseconds` (not negative), the nanoseconds carried into seconds.
timespec ComputeDeadlineNanoseconds(const timespec& now, long long nanoseconds);

class CEvent {
 public:
  explicit CEvent(bool signalled = false);
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;
  virtual ~CEvent();

  bool Set();
  bool Reset();
  bool Wait(int milliseconds);

 private:
  pthread_cond_t mCondition;
  pthread_mutex_t mMutex;
  bool mSignalled;
};

class CWaitableEvent {
 public:
  explicit CWaitableEvent(bool signalled = false);
  CWaitableEvent(const CWaitableEvent&) = delete;
  CWaitableEvent& operator=(const CWaitableEvent&) = delete;
  virtual ~CWaitableEvent();

  bool Set();
  bool Wait(int milliseconds);
  // Waits at most this many nanoseconds (negative: no limit); a timed-out wait ends no earlier than that.
  // timedOut, when given, tells whether the wait ended without the signal.
  bool WaitNanoseconds(long long nanoseconds, bool* timedOut = nullptr);

 private:
  pthread_cond_t mCondition;
  pthread_mutex_t mMutex;
  bool mSignalled;
};

// CWaitableEvent's behaviour for one waiting thread at a time (a loop thread): a wait is one futex call on one
// word, without a mutex, so a thread that wakes only to time out makes one system call.
class CSingleWaiterEvent {
 public:
  explicit CSingleWaiterEvent(bool signalled = false) : mWord(signalled ? kSignalled : kClear) {}
  CSingleWaiterEvent(const CSingleWaiterEvent&) = delete;
  CSingleWaiterEvent& operator=(const CSingleWaiterEvent&) = delete;

  bool Set();
  bool WaitNanoseconds(long long nanoseconds, bool* timedOut = nullptr);
  // Until the monotonic clock reads `deadline` nanoseconds (negative: no limit). The caller has the deadline
  // already: the wait reads no clock of its own.
  bool WaitUntilNanoseconds(long long deadline, bool* timedOut = nullptr);

 private:
  bool WaitUntil(const timespec* deadline, bool* timedOut);
  static constexpr uint32_t kClear = 0;
  static constexpr uint32_t kSignalled = 1;
  // The waiter sleeps (or is about to) on the word: a Set must wake it.
  static constexpr uint32_t kSleeping = 2;
  std::atomic<uint32_t> mWord;
};

}  // namespace Orvel::System

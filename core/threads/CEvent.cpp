/*
 * Builds events in two ways. Two classes guard a flag with a mutex and a condition variable and
 * share one wait loop; the third keeps its state in one atomic word that a futex sleeps on. Timed
 * waits work towards an absolute monotonic deadline, so a wait that is resumed does not start its
 * time again. A waiter on the word marks it as sleeping before it enters the kernel, and Set makes
 * a system call only when it finds that mark.
 */
#include "core/threads/CEvent.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace Orvel::System {

namespace {

// Waits are measured on the monotonic clock, so a change of the wall clock neither cuts a
// time-out short nor stretches it.
void InitCondition(pthread_cond_t* condition) {
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  pthread_cond_init(condition, &attributes);
  pthread_condattr_destroy(&attributes);
}

// Waits until *signalled or the time-out; the caller holds the mutex. False on a system error.
bool WaitLocked(pthread_cond_t* condition, pthread_mutex_t* mutex, const bool* signalled, long long nanoseconds) {
  if (nanoseconds < 0) {
    // A condition variable may wake without a signal, so the flag decides, not the wake-up.
    while (!*signalled) {
      if (pthread_cond_wait(condition, mutex) != 0) return false;
    }
    return true;
  }
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const timespec deadline = ComputeDeadlineNanoseconds(now, nanoseconds);
  while (!*signalled) {
    const int result = pthread_cond_timedwait(condition, mutex, &deadline);
    // A time-out is no error; the caller tells it from a signal by the flag, still under the
    // mutex.
    if (result == ETIMEDOUT) return true;
    if (result != 0) return false;
  }
  return true;
}

}  // namespace

// From 5 s 800000000 ns, a wait of 1500000000 ns gives 6 s and 1300000000 ns, carried to 7 s
// 300000000 ns. One carry is enough, as both parts added are below a second.
timespec ComputeDeadlineNanoseconds(const timespec& now, long long nanoseconds) {
  if (nanoseconds < 0) nanoseconds = 0;
  timespec deadline;
  deadline.tv_sec = now.tv_sec + static_cast<time_t>(nanoseconds / 1000000000LL);
  long rest = static_cast<long>(nanoseconds % 1000000000LL) + now.tv_nsec;
  if (rest > 999999999L) {
    rest -= 1000000000L;
    deadline.tv_sec += 1;
  }
  deadline.tv_nsec = rest;
  return deadline;
}

namespace {
// Widened before the multiplication: 3000 ms is already 3000000000 ns, more than a 32-bit int
// holds.
long long ToNanoseconds(int milliseconds) {
  return milliseconds < 0 ? -1 : static_cast<long long>(milliseconds) * 1000000LL;
}
}  // namespace

CEvent::CEvent(bool signalled) : mSignalled(signalled) {
  InitCondition(&mCondition);
  pthread_mutex_init(&mMutex, nullptr);
}

CEvent::~CEvent() {
  pthread_cond_destroy(&mCondition);
  pthread_mutex_destroy(&mMutex);
}

bool CEvent::Set() {
  pthread_mutex_lock(&mMutex);
  // Changed under the mutex, so a waiter cannot test the flag, miss this change and then sleep
  // through the broadcast.
  mSignalled = true;
  const int result = pthread_cond_broadcast(&mCondition);
  pthread_mutex_unlock(&mMutex);
  return result == 0;
}

bool CEvent::Reset() {
  pthread_mutex_lock(&mMutex);
  mSignalled = false;
  pthread_mutex_unlock(&mMutex);
  return true;
}

bool CEvent::Wait(int milliseconds) {
  pthread_mutex_lock(&mMutex);
  // A signal already given skips the clock read; the flag stays set for other waiters until Reset.
  const bool result = mSignalled || WaitLocked(&mCondition, &mMutex, &mSignalled, ToNanoseconds(milliseconds));
  pthread_mutex_unlock(&mMutex);
  return result;
}

CWaitableEvent::CWaitableEvent(bool signalled) : mSignalled(signalled) {
  InitCondition(&mCondition);
  pthread_mutex_init(&mMutex, nullptr);
}

CWaitableEvent::~CWaitableEvent() {
  pthread_cond_destroy(&mCondition);
  pthread_mutex_destroy(&mMutex);
}

bool CWaitableEvent::Set() {
  pthread_mutex_lock(&mMutex);
  mSignalled = true;
  // Wakes one waiter, since the first to return clears the flag for the rest.
  const int result = pthread_cond_signal(&mCondition);
  pthread_mutex_unlock(&mMutex);
  return result == 0;
}

bool CWaitableEvent::Wait(int milliseconds) {
  return WaitNanoseconds(ToNanoseconds(milliseconds));
}

bool CWaitableEvent::WaitNanoseconds(long long nanoseconds, bool* timedOut) {
  pthread_mutex_lock(&mMutex);
  const bool result = WaitLocked(&mCondition, &mMutex, &mSignalled, nanoseconds);
  // Must come before the flag is cleared. A Set that gets the mutex just after the deadline but
  // before the waiter still counts as the signal.
  if (timedOut) *timedOut = !mSignalled;
  mSignalled = false;  // the signal, if any, is consumed
  pthread_mutex_unlock(&mMutex);
  return result;
}

bool CSingleWaiterEvent::Set() {
  // The exchange leaves the signal pending whatever the word held. Its release half pairs with the
  // acquire in WaitUntil, so the woken thread sees what was written before Set.
  if (mWord.exchange(kSignalled, std::memory_order_acq_rel) == kSleeping) {
    if (syscall(SYS_futex, reinterpret_cast<uint32_t*>(&mWord), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0) < 0)
      return false;
  }
  return true;
}

[[gnu::hot]] bool CSingleWaiterEvent::WaitNanoseconds(long long nanoseconds, bool* timedOut) {
  if (nanoseconds < 0) return WaitUntil(nullptr, timedOut);
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const timespec deadline = ComputeDeadlineNanoseconds(now, nanoseconds);
  return WaitUntil(&deadline, timedOut);
}

[[gnu::hot]] bool CSingleWaiterEvent::WaitUntilNanoseconds(long long deadline, bool* timedOut) {
  if (deadline < 0) return WaitUntil(nullptr, timedOut);
  // Splits the deadline as timespec needs it: 2500000000 becomes 2 s and 500000000 ns.
  const timespec at{static_cast<time_t>(deadline / 1000000000LL), static_cast<long>(deadline % 1000000000LL)};
  return WaitUntil(&at, timedOut);
}

[[gnu::hot]] bool CSingleWaiterEvent::WaitUntil(const timespec* deadline, bool* timedOut) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the futex is the atomic's own word");
  if (timedOut) *timedOut = false;
  // A pending signal is consumed first, so it wins even over a deadline that has passed.
  if (mWord.exchange(kClear, std::memory_order_acquire) == kSignalled) return true;
  for (;;) {
    uint32_t expected = kClear;
    // A Set since the last look leaves the word signalled and the wait ends at once.
    if (!mWord.compare_exchange_strong(expected, kSleeping, std::memory_order_acquire)) {
      // Only Set can have changed the word since it was cleared, so the signal is consumed here.
      mWord.store(kClear, std::memory_order_relaxed);
      return true;
    }
    // An absolute deadline on the monotonic clock: the wait ends no earlier than asked, however often it resumes.
    const long result = syscall(SYS_futex, reinterpret_cast<uint32_t*>(&mWord), FUTEX_WAIT_BITSET_PRIVATE, kSleeping,
                                deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
    const int error = result < 0 ? errno : 0;
    // Looked at before the error, so a Set that races with the time-out is reported as a signal
    // and not lost.
    if (mWord.exchange(kClear, std::memory_order_acquire) == kSignalled) return true;
    if (error == ETIMEDOUT) {
      if (timedOut) *timedOut = true;
      return true;
    }
    // An interrupted or spurious wake-up goes round again; the word is clear by now and has to be
    // marked as sleeping once more.
    if (error != 0 && error != EINTR && error != EAGAIN) return false;
  }
}

}  // namespace Orvel::System

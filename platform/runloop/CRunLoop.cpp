#include "platform/runloop/CRunLoop.h"

#include "core/threads/CCriticalSection.h"
#include "core/threads/ILock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

namespace Orvel::GUI {

using Core::CAutoLock;
using Core::ICommand;

namespace {

thread_local CRunLoop* tCurrentLoop = nullptr;

// The loops alive in this library image, so that another thread's may be asked for without knowing it is there.
struct CLiveLoops {
  std::mutex lock;
  std::unordered_set<const CRunLoop*> loops;
};

CLiveLoops& LiveLoops() {
  static CLiveLoops live;
  return live;
}

class CSystemClock final : public IRunLoopClock {
 public:
  uint64_t NowNanoseconds() const override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
  }
};

const CSystemClock kSystemClock;

struct HeapEntry {
  uint64_t due;
  uint64_t sequence;
  CRunLoop::TimerId id;
};

// std::push_heap builds a max-heap; this order puts the earliest deadline (then the oldest) on top.
bool Later(const HeapEntry& a, const HeapEntry& b) {
  return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}

}  // namespace

struct CRunLoop::Impl {
  struct Timer {
    uint64_t due;
    uint64_t interval;
    ICommand* target;
    bool firing;  // its target runs further up the stack (a modal loop pumped from inside it)
  };
  struct Posted {
    ICommand* command;
    bool owned;
  };
  struct Descriptor {
    int fd;
    ICommand* command;
  };

  const IRunLoopClock* clock = &kSystemClock;
  int wakeFd = -1;
  std::atomic<std::thread::id> thread;
  mutable System::CCriticalSection lock;
  std::deque<Posted> posted;
  std::unordered_map<TimerId, Timer> timers;
  std::vector<HeapEntry> heap;  // may hold entries of removed timers; they are skipped
  TimerId nextId = 1;
  uint64_t sequence = 0;
  std::vector<Descriptor> descriptors;

  void Schedule(TimerId id, uint64_t due) {
    heap.push_back(HeapEntry{due, sequence++, id});
    std::push_heap(heap.begin(), heap.end(), Later);
  }

  void CompactHeap() {
    if (heap.size() <= 2 * timers.size() + 32) return;
    std::vector<HeapEntry> live;
    live.reserve(timers.size());
    for (const HeapEntry& entry : heap) {
      auto found = timers.find(entry.id);
      if (found != timers.end() && found->second.due == entry.due) live.push_back(entry);
    }
    heap.swap(live);
    std::make_heap(heap.begin(), heap.end(), Later);
  }

  // Under the lock: the earliest live deadline, dropping stale entries from the top.
  bool PeekDue(uint64_t& due) {
    while (!heap.empty()) {
      const HeapEntry& top = heap.front();
      auto found = timers.find(top.id);
      if (found != timers.end() && found->second.due == top.due) {
        due = top.due;
        return true;
      }
      std::pop_heap(heap.begin(), heap.end(), Later);
      heap.pop_back();
    }
    return false;
  }
};

CRunLoop::CRunLoop(const IRunLoopClock* clock) : mImpl(std::make_unique<Impl>()) {
  if (clock) mImpl->clock = clock;
  mImpl->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  BindToCurrentThread();
  CLiveLoops& live = LiveLoops();
  std::lock_guard<std::mutex> guard(live.lock);
  live.loops.insert(this);
}

CRunLoop::~CRunLoop() {
  {
    CLiveLoops& live = LiveLoops();
    std::lock_guard<std::mutex> guard(live.lock);
    live.loops.erase(this);
  }
  if (tCurrentLoop == this) tCurrentLoop = nullptr;
  std::deque<Impl::Posted> posted;
  {
    CAutoLock lock(&mImpl->lock);
    posted.swap(mImpl->posted);
  }
  for (const Impl::Posted& item : posted)
    if (item.owned) delete item.command;
  if (mImpl->wakeFd >= 0) close(mImpl->wakeFd);
}

bool CRunLoop::IsValid() const {
  return mImpl->wakeFd >= 0;
}

void CRunLoop::BindToCurrentThread() {
  mImpl->thread = std::this_thread::get_id();
  tCurrentLoop = this;
}

bool CRunLoop::IsCurrentThread() const {
  return mImpl->thread.load() == std::this_thread::get_id();
}

CRunLoop* CRunLoop::GetCurrent() {
  return tCurrentLoop;
}

uint64_t CRunLoop::Now() const {
  return mImpl->clock->NowNanoseconds();
}

void CRunLoop::Post(ICommand* command, bool owned) {
  {
    CAutoLock lock(&mImpl->lock);
    mImpl->posted.push_back(Impl::Posted{command, owned});
  }
  Wake();
}

void CRunLoop::Wake() {
  if (mImpl->wakeFd < 0) return;
  const uint64_t one = 1;
  // A full counter already means "wake up"; nothing else can go wrong here.
  [[maybe_unused]] ssize_t written = write(mImpl->wakeFd, &one, sizeof one);
}

CRunLoop::TimerId CRunLoop::AddTimer(uint64_t firstFire, uint64_t interval, ICommand* target) {
  if (!target) return 0;
  CAutoLock lock(&mImpl->lock);
  const TimerId id = mImpl->nextId++;
  mImpl->timers.emplace(id, Impl::Timer{firstFire, interval, target, false});
  mImpl->Schedule(id, firstFire);
  return id;
}

void CRunLoop::RemoveTimer(TimerId id) {
  CAutoLock lock(&mImpl->lock);
  if (mImpl->timers.erase(id)) mImpl->CompactHeap();
}

bool CRunLoop::HasTimer(TimerId id) const {
  CAutoLock lock(&mImpl->lock);
  return mImpl->timers.count(id) != 0;
}

uint64_t CRunLoop::GetFireTime(TimerId id) const {
  CAutoLock lock(&mImpl->lock);
  auto found = mImpl->timers.find(id);
  return found == mImpl->timers.end() ? 0 : found->second.due;
}

int CRunLoop::GetTimerCount() const {
  CAutoLock lock(&mImpl->lock);
  return static_cast<int>(mImpl->timers.size());
}

void CRunLoop::RemoveDescriptorIfLive(CRunLoop* loop, int fd) {
  CLiveLoops& live = LiveLoops();
  std::lock_guard<std::mutex> guard(live.lock);
  if (live.loops.count(loop) != 0) loop->RemoveDescriptor(fd);
}

void CRunLoop::WakeIfLive(CRunLoop* loop) {
  CLiveLoops& live = LiveLoops();
  std::lock_guard<std::mutex> guard(live.lock);
  if (live.loops.count(loop) != 0) loop->Wake();
}

bool CRunLoop::AddDescriptor(int fd, ICommand* onReadable) {
  if (fd < 0 || !onReadable) return false;
  CAutoLock lock(&mImpl->lock);
  for (Impl::Descriptor& item : mImpl->descriptors) {
    if (item.fd == fd) {
      item.command = onReadable;
      return true;
    }
  }
  mImpl->descriptors.push_back(Impl::Descriptor{fd, onReadable});
  return true;
}

void CRunLoop::RemoveDescriptor(int fd) {
  CAutoLock lock(&mImpl->lock);
  auto& list = mImpl->descriptors;
  list.erase(std::remove_if(list.begin(), list.end(), [fd](const Impl::Descriptor& d) { return d.fd == fd; }),
             list.end());
}

bool CRunLoop::Watches(int fd, const ICommand* onReadable) const {
  CAutoLock lock(&mImpl->lock);
  for (const Impl::Descriptor& item : mImpl->descriptors)
    if (item.fd == fd) return item.command == onReadable;
  return false;
}

int CRunLoop::Pump() {
  return Dispatch(0);
}

int CRunLoop::PumpUntil(uint64_t deadline) {
  return Dispatch(0, deadline == 0 ? 1 : deadline);
}

int CRunLoop::GetPostedCount() const {
  CAutoLock lock(&mImpl->lock);
  return static_cast<int>(mImpl->posted.size());
}

int CRunLoop::WaitAndPump(int maxWaitMilliseconds) {
  return Dispatch(WaitTimeout(maxWaitMilliseconds));
}

void CRunLoop::Wait(int maxWaitMilliseconds) {
  Dispatch(WaitTimeout(maxWaitMilliseconds), 0, false);
}

int CRunLoop::WaitTimeout(int maxWaitMilliseconds) const {
  int timeout = maxWaitMilliseconds < 0 ? -1 : maxWaitMilliseconds;
  {
    CAutoLock lock(&mImpl->lock);
    uint64_t due = 0;
    if (!mImpl->posted.empty()) {
      timeout = 0;
    } else if (mImpl->PeekDue(due)) {
      const uint64_t now = Now();
      // Rounded up, so the wait never ends just before the deadline and spins.
      const uint64_t untilDue = due > now ? (due - now + 999999) / 1000000 : 0;
      const int untilDueMs = untilDue > 2000000000ull ? 2000000000 : static_cast<int>(untilDue);
      if (timeout < 0 || untilDueMs < timeout) timeout = untilDueMs;
    }
  }
  return timeout;
}

int CRunLoop::Dispatch(int pollTimeout, uint64_t deadline, bool run) {
  // The few descriptors of a GUI thread fit in place: a pump allocates nothing for them.
  pollfd inPlace[8];
  std::vector<pollfd> spilled;
  pollfd* polled = inPlace;
  size_t count = 0;
  {
    CAutoLock lock(&mImpl->lock);
    const size_t needed = mImpl->descriptors.size() + 1;
    if (needed > std::size(inPlace)) {
      spilled.resize(needed);
      polled = spilled.data();
    }
    for (const Impl::Descriptor& item : mImpl->descriptors) polled[count++] = pollfd{item.fd, POLLIN, 0};
  }
  if (mImpl->wakeFd >= 0) polled[count++] = pollfd{mImpl->wakeFd, POLLIN, 0};
  if (count > 0 || pollTimeout != 0) {
    if (poll(polled, count, pollTimeout) < 0) {
      for (size_t i = 0; i < count; ++i) polled[i].revents = 0;  // EINTR: nothing is ready
    }
  }
  // Polled last whenever it exists: the counter is read only when it is set.
  if (mImpl->wakeFd >= 0 && (polled[count - 1].revents & POLLIN)) {
    uint64_t counter = 0;
    [[maybe_unused]] ssize_t got = read(mImpl->wakeFd, &counter, sizeof counter);
  }
  if (!run) return 0;

  int ran = 0;
  // With a deadline, the first callback always runs, so a slow one cannot stall the queue for good.
  auto outOfTime = [&] { return deadline != 0 && ran > 0 && Now() >= deadline; };

  // At most the commands already posted: one that re-posts itself cannot starve the timers. They are taken
  // one by one, so a modal loop pumped from inside a command runs the ones posted before it, in order.
  size_t budget = 0;
  {
    CAutoLock lock(&mImpl->lock);
    budget = mImpl->posted.size();
  }
  for (; budget > 0 && !outOfTime(); --budget) {
    Impl::Posted item{nullptr, false};
    {
      CAutoLock lock(&mImpl->lock);
      if (mImpl->posted.empty()) break;
      item = mImpl->posted.front();
      mImpl->posted.pop_front();
    }
    if (item.command) item.command->Execute();
    if (item.owned) delete item.command;
    ++ran;
  }

  const uint64_t now = Now();
  for (;;) {
    if (outOfTime()) break;
    ICommand* target = nullptr;
    TimerId firingId = 0;
    {
      CAutoLock lock(&mImpl->lock);
      uint64_t due = 0;
      if (!mImpl->PeekDue(due) || due > now) break;
      const TimerId id = mImpl->heap.front().id;
      std::pop_heap(mImpl->heap.begin(), mImpl->heap.end(), Later);
      mImpl->heap.pop_back();
      Impl::Timer& timer = mImpl->timers.at(id);
      if (timer.interval == 0) {
        target = timer.target;
        mImpl->timers.erase(id);
      } else {
        // Missed periods collapse into this one firing; the schedule keeps its phase.
        const uint64_t missed = (now - timer.due) / timer.interval;
        timer.due += (missed + 1) * timer.interval;
        mImpl->Schedule(id, timer.due);
        // A timer never runs inside its own callback; a nested pump only moves it on.
        if (!timer.firing) {
          target = timer.target;
          timer.firing = true;
          firingId = id;
        }
      }
    }
    if (!target) continue;
    target->Execute();
    ++ran;
    CAutoLock lock(&mImpl->lock);
    auto found = mImpl->timers.find(firingId);
    if (found != mImpl->timers.end()) found->second.firing = false;
  }

  for (size_t i = 0; i < count; ++i) {
    const pollfd& item = polled[i];
    if (item.fd == mImpl->wakeFd || !(item.revents & (POLLIN | POLLHUP | POLLERR))) continue;
    ICommand* command = nullptr;
    {
      CAutoLock lock(&mImpl->lock);
      for (const Impl::Descriptor& d : mImpl->descriptors)
        if (d.fd == item.fd) command = d.command;
    }
    if (command) {
      command->Execute();
      ++ran;
    }
  }
  return ran;
}

}  // namespace Orvel::GUI

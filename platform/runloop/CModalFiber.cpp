#include "platform/runloop/CModalFiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEL_FIBER_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define ORVEL_FIBER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ORVEL_FIBER_ASAN)
#define ORVEL_FIBER_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(ORVEL_FIBER_TSAN)
#define ORVEL_FIBER_TSAN 1
#endif
#ifdef ORVEL_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif
#ifdef ORVEL_FIBER_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace Orvel::GUI {

namespace {

// As deep as a host thread's usual stack: skin loading and parsing run here. Reserved, not committed: only
// the pages touched cost memory.
constexpr std::size_t kStackBytes = std::size_t{8} << 20;

thread_local CModalFiber* tCurrent = nullptr;

}  // namespace

struct CModalFiber::Impl {
  ucontext_t host{};
  ucontext_t fiber{};
  void* mapping = nullptr;
  std::size_t mappingBytes = 0;
  void* stack = nullptr;  // the usable part, above the guard page
  std::size_t stackBytes = 0;
  CModalFiber* previous = nullptr;
  std::exception_ptr failure;
  bool finished = false;
  // Where the host's stack lies, as the sanitizer learns it when the fiber starts.
  const void* hostBottom = nullptr;
  std::size_t hostBytes = 0;
  void* fiberFakeStack = nullptr;
#ifdef ORVEL_FIBER_TSAN
  void* tsanHost = nullptr;
  void* tsanFiber = nullptr;
#endif

  bool Allocate() {
    if (stack != nullptr) return true;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    mappingBytes = kStackBytes + page;
    void* memory =
        mmap(nullptr, mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return false;
    // An overflow faults on the guard page instead of writing over whatever lies below.
    mprotect(memory, page, PROT_NONE);
    mapping = memory;
    stack = static_cast<char*>(memory) + page;
    stackBytes = kStackBytes;
#ifdef ORVEL_FIBER_ASAN
    // The sanitizer's marks of an earlier mapping here (a fiber stack whose frames never returned) outlive it.
    __asan_unpoison_memory_region(stack, stackBytes);
#endif
    return true;
  }

  ~Impl() {
#ifdef ORVEL_FIBER_TSAN
    if (tsanFiber != nullptr) __tsan_destroy_fiber(tsanFiber);
#endif
#ifdef ORVEL_FIBER_ASAN
    // Parked frames never return to clear their marks; memory mapped here later must not inherit them.
    if (stack != nullptr) __asan_unpoison_memory_region(stack, stackBytes);
#endif
    if (mapping != nullptr) munmap(mapping, mappingBytes);
  }

  // Host side: into the fiber and, once it parks or ends, back.
  void EnterFiber() {
#ifdef ORVEL_FIBER_ASAN
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, stack, stackBytes);
#endif
#ifdef ORVEL_FIBER_TSAN
    tsanHost = __tsan_get_current_fiber();
    if (tsanFiber == nullptr) tsanFiber = __tsan_create_fiber(0);
    __tsan_switch_to_fiber(tsanFiber, 0);
#endif
    swapcontext(&host, &fiber);
#ifdef ORVEL_FIBER_ASAN
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
  }

  // Fiber side: back to the host; returns when resumed (never once finished).
  void LeaveFiber([[maybe_unused]] bool ending) {
#ifdef ORVEL_FIBER_ASAN
    __sanitizer_start_switch_fiber(ending ? nullptr : &fiberFakeStack, hostBottom, hostBytes);
#endif
#ifdef ORVEL_FIBER_TSAN
    __tsan_switch_to_fiber(tsanHost, 0);
#endif
    swapcontext(&fiber, &host);
    ArrivedInFiber(fiberFakeStack);
  }

  void ArrivedInFiber(void* fake) {
#ifdef ORVEL_FIBER_ASAN
    __sanitizer_finish_switch_fiber(fake, &hostBottom, &hostBytes);
#else
    (void)fake;
#endif
  }
};

CModalFiber::CModalFiber() : mImpl(std::make_unique<Impl>()) {}

CModalFiber::~CModalFiber() {
  Cancel();
}

CModalFiber* CModalFiber::GetCurrent() {
  return tCurrent;
}

bool CModalFiber::Run(std::function<void()> work) {
  if (mState != EState::kIdle) {
    work();
    return true;
  }
  if (!mImpl->Allocate()) {
    work();
    return false;
  }
  Impl& impl = *mImpl;
  getcontext(&impl.fiber);
  impl.fiber.uc_stack.ss_sp = impl.stack;
  impl.fiber.uc_stack.ss_size = impl.stackBytes;
  impl.fiber.uc_link = nullptr;
  const auto self = reinterpret_cast<std::uintptr_t>(this);
  makecontext(&impl.fiber, reinterpret_cast<void (*)()>(&CModalFiber::Entry), 2,
              static_cast<unsigned int>(self & 0xffffffffu), static_cast<unsigned int>(uint64_t{self} >> 32));
  mWork = std::move(work);
  mThread.store(std::this_thread::get_id());
  mCancelRequested.store(false);
  impl.finished = false;
  mState = EState::kRunning;
  SwitchIn();
  return true;
}

void CModalFiber::Entry(unsigned int low, unsigned int high) {
  auto* self = reinterpret_cast<CModalFiber*>(static_cast<std::uintptr_t>((uint64_t{high} << 32) | low));
  Impl& impl = *self->mImpl;
  impl.ArrivedInFiber(nullptr);
  try {
    self->mWork();
  } catch (...) {
    // Thrown on to the host's side, where the call that ran the work (or resumed it) returns.
    impl.failure = std::current_exception();
  }
  impl.finished = true;
  impl.LeaveFiber(true);
}

void CModalFiber::SwitchIn() {
  Impl& impl = *mImpl;
  impl.previous = tCurrent;
  tCurrent = this;
  impl.EnterFiber();
  tCurrent = impl.previous;
  if (impl.finished) {
    mState = EState::kIdle;
    mWork = nullptr;
    mCancelling = false;
    mCancelRequested.store(false);
    if (impl.failure) std::rethrow_exception(std::exchange(impl.failure, nullptr));
  } else {
    mState = EState::kParked;
  }
}

bool CModalFiber::Park() {
  if (tCurrent != this || mState != EState::kRunning) return false;
  if (mCancelRequested.load()) mCancelling = true;
  if (mCancelling) return false;
  ++mParks;
  mImpl->LeaveFiber(false);
  return !mCancelling;
}

void CModalFiber::Resume() {
  if (mState != EState::kParked) return;
  if (mThread.load() != std::this_thread::get_id()) {
    // Its stack would run here and take, when the wait ends, what the owner thread holds.
    ++mForeignResumes;
    return;
  }
  if (mCancelRequested.load()) mCancelling = true;
  ++mRounds;
  mState = EState::kRunning;
  SwitchIn();
}

void CModalFiber::Cancel() {
  if (mThread.load() != std::this_thread::get_id()) {
    // The fiber's stack runs on its own thread only; a request made while nothing waits is no request. One
    // made during a round is seen by the round's next Park.
    if (mState != EState::kIdle) mCancelRequested.store(true);
    return;
  }
  if (mState == EState::kRunning) {
    // From inside the work itself: its waits end as they come.
    mCancelling = true;
    return;
  }
  if (mState != EState::kParked) return;
  mCancelling = true;
  mState = EState::kRunning;
  SwitchIn();
}

}  // namespace Orvel::GUI

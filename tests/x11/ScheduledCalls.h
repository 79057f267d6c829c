#pragma once
// Calls a test schedules on its run loop, each run once from inside whatever loop pumps then (a modal
// dialog's or menu's own loop included).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/runloop/CRunLoop.h"
#include "tests/support/CallCommand.h"

namespace OrvelTest {

class CScheduledCalls {
 public:
  explicit CScheduledCalls(Orvel::GUI::CRunLoop& loop) : mLoop(loop) {}

  // Runs call milliseconds after now.
  void After(int milliseconds, std::function<void()> call) {
    mCalls.push_back(std::make_unique<CCallCommand>(std::move(call)));
    mTimers.push_back(
        mLoop.AddTimer(mLoop.Now() + static_cast<uint64_t>(milliseconds) * 1000000u, 0, mCalls.back().get()));
  }
  // Drops the calls still pending (not from inside one of them).
  void Cancel() {
    for (auto id : mTimers) mLoop.RemoveTimer(id);
    mTimers.clear();
    mCalls.clear();
  }

 private:
  Orvel::GUI::CRunLoop& mLoop;
  std::vector<std::unique_ptr<CCallCommand>> mCalls;
  std::vector<Orvel::GUI::CRunLoop::TimerId> mTimers;
};

}  // namespace OrvelTest

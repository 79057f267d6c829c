#pragma once
#include "core/commands/ICommand.h"
#include "core/loop/IRefreshTime.h"
#include "core/loop/ITimerProvider.h"
#include "core/ownership/TOwnership.h"

#include <atomic>

namespace Orvel::System {

// Coalesces bursts of Execute calls into at most one run of the target per timer tick (50 ms by default).
class CTimerCommandAdapter : public virtual Core::ICommand, public virtual Core::IRefreshTime {
 public:
  CTimerCommandAdapter(ITimerProvider* provider, Core::ICommand* target, bool owned);
  ~CTimerCommandAdapter() override;
  CTimerCommandAdapter(const CTimerCommandAdapter&) = delete;
  CTimerCommandAdapter& operator=(const CTimerCommandAdapter&) = delete;

  // Marks the target to run at the next tick.
  void Execute() override;

  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefresh; }

  virtual void OnTick();

 private:
  Core::ICommand* MakeTickCommand();

  std::atomic<bool> mPending{false};
  ITimerProvider* mProvider;
  Core::TOwnership<Core::ICommand> mTarget;
  Core::ICommand* mTick = nullptr;
  int mRefresh = 50;
};

}  // namespace Orvel::System

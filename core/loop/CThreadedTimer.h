#pragma once
#include "core/events/CMTEventProvider.h"
#include "core/loop/CMessageLoop.h"
#include "core/loop/CTimerWithThreadSynchronization.h"
#include "core/loop/IEnable.h"
#include "core/loop/ITimerProvider.h"

namespace Orvel::System {

// Regular ticks on the invoker's thread (the GUI thread) that come from a private message loop and so do not
// depend on that thread's own timers. Disabling stops the private loop.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable {
 public:
  CThreadedTimer(IThreadInvoker* invoker, bool enabled);
  ~CThreadedTimer() override = default;
  CThreadedTimer(const CThreadedTimer&) = delete;
  CThreadedTimer& operator=(const CThreadedTimer&) = delete;

  void AddTimer(int milliseconds, Core::ICommand* target) override;
  void RemoveTimer(Core::ICommand* target, bool deleteTarget) override;

  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnabledChanged; }

 private:
  CMessageLoop mLoop;
  CTimerWithThreadSynchronization mSyncTimer;
  bool mEnabled;
  CMTEventProvider mEnabledChanged;
};

}  // namespace Orvel::System

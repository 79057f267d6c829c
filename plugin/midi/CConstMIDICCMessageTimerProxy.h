#pragma once
// The last received control change as seen from another thread: values are read from the source
// when asked, and the source's notifications are passed on at the next timer tick, several in
// one tick coming out as one of each kind (received before changed).
#include <atomic>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/IRefreshTime.h"
#include "core/loop/ITimerProvider.h"
#include "plugin/midi/IMIDICCMessage.h"

namespace Orvel::Audio::Plugin {

class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime {
 public:
  static constexpr int kDefaultRefreshTime = 50;

  // Neither source nor timers is owned; both must outlive the proxy.
  CConstMIDICCMessageTimerProxy(IConstMIDICCMessage* source, System::ITimerProvider* timers);
  CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
  CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
  ~CConstMIDICCMessageTimerProxy() override;

  int GetChannel() const override { return mSource->GetChannel(); }
  int GetNumber() const override { return mSource->GetNumber(); }
  int GetValue() const override { return mSource->GetValue(); }
  Core::IEventProvider& GetChangedEvent() override { return mChangedEvent; }
  Core::IEventProvider& GetReceivedEvent() override { return mReceivedEvent; }

  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefreshTime; }
  // Runs on the timer provider's thread.
  virtual void OnTimer();

 private:
  void OnSourceReceived() { mReceivedPending.store(true, std::memory_order_release); }
  void OnSourceChanged() { mChangedPending.store(true, std::memory_order_release); }

  IConstMIDICCMessage* mSource;
  System::ITimerProvider* mTimers;
  Core::CEventProvider mChangedEvent;
  Core::CEventProvider mReceivedEvent;
  std::atomic<bool> mReceivedPending{false};
  std::atomic<bool> mChangedPending{false};
  Core::TCommand<CConstMIDICCMessageTimerProxy> mReceivedListener;
  Core::TCommand<CConstMIDICCMessageTimerProxy> mChangedListener;
  Core::ICommand* mTimerCommand = nullptr;
  int mRefreshTime = kDefaultRefreshTime;
};

}  // namespace Orvel::Audio::Plugin

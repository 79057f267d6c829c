#pragma once
// A parameter seen from another thread: the proxy keeps a copy of its source's value and edit-gesture state and
// brings it up to date on the ticks of a timer provider, so the proxy's listeners hear of changes on the timer's
// thread, at most once per tick, however often the source changes.
#include <atomic>
#include <memory>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/ITimerProvider.h"
#include "core/threads/CCriticalSection.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/timed/TimerProxyInterfaces.h"

namespace Orvel::DataModel::Objects {

class CConstCaptureParamTimerProxy : public virtual TIConstCaptureObjectTimerProxy<IConstCaptureParam> {
 public:
  // The source and the timer provider are not owned and must outlive the proxy.
  CConstCaptureParamTimerProxy(const IConstCaptureParam& source, System::ITimerProvider& timerProvider);
  ~CConstCaptureParamTimerProxy() override;
  CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
  CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mShared->valueChanged; }
  // The cached value; never reads the source.
  double GetValue() const override { return mValue; }
  const IConstObjectInfo& GetObjectInfo() const override { return mSource.GetObjectInfo(); }
  const IConstParamInfo& GetInfo() const override { return mSource.GetInfo(); }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mShared->captureBegun; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mShared->captureEnded; }
  bool IsCaptured() const override { return mCaptured; }

  // Periods below 1 ms become 1 ms.
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefreshTime; }
  void UpdateValue() override;
  void SetUpdateEnabled(bool enabled) override;

  virtual void OnTimer();

  void SetPaused(bool paused) { mEnabled = !paused; }
  bool IsPaused() const { return !mEnabled; }

 protected:
  using Command = Core::TCommand<CConstCaptureParamTimerProxy>;

  // The source side: one atomic store each, no lock, no allocation; they may run on the audio thread.
  void OnSourceValueChanged() { mPending.store(true, std::memory_order_release); }
  // Either mark takes the source's own state: a source that delivers its marks later and coalesced (begun, value,
  // ended) reports a gesture that ended and began again within one period as "ended", while it is captured.
  void OnSourceCaptureBegun() { mSourceCaptured.store(mSource.IsCaptured(), std::memory_order_release); }
  void OnSourceCaptureEnded() { mSourceCaptured.store(mSource.IsCaptured(), std::memory_order_release); }

  // What a notification in progress keeps alive when a listener destroys the proxy.
  struct Shared {
    mutable Core::CEventProvider valueChanged;
    mutable Core::CEventProvider captureBegun;
    mutable Core::CEventProvider captureEnded;
    System::CCriticalSection lock;
    bool alive = true;
  };
  const std::shared_ptr<Shared> mShared = std::make_shared<Shared>();
  bool mCaptured = false;
  std::atomic<bool> mSourceCaptured{false};
  std::atomic<bool> mPending{false};
  double mValue = 0;
  const IConstCaptureParam& mSource;
  System::ITimerProvider& mTimerProvider;
  Core::ICommand* mValueChangedListener;
  Core::ICommand* mTimerTarget;
  Core::ICommand* mCaptureBegunListener;
  Core::ICommand* mCaptureEndedListener;
  bool mEnabled = true;
  int mRefreshTime = 50;
  bool mUpdateEnabled = true;
};

// The writable form: writes and edit gestures go straight to the source on the caller's thread.
class CCaptureParamTimerProxy : public virtual TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam>,
                                public CConstCaptureParamTimerProxy {
 public:
  CCaptureParamTimerProxy(ICaptureParam& source, System::ITimerProvider& timerProvider);

  void BeginCapture() override;
  void EndCapture() override;
  // Writes the source at once and absorbs the source's own report of that write.
  void SetValue(double value) override;

 private:
  ICaptureParam& mWritableSource;
};

}  // namespace Orvel::DataModel::Objects

#include "datamodel/timed/CCaptureParamTimerProxy.h"

#include "datamodel/timed/TimedLimits.h"

#include "datamodel/timed/ValueChange.h"

namespace Orvel::DataModel::Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(const IConstCaptureParam& source,
                                                           System::ITimerProvider& timerProvider)
    : mValue(source.GetValue()),
      mSource(source),
      mTimerProvider(timerProvider),
      mValueChangedListener(new Command(this, &CConstCaptureParamTimerProxy::OnSourceValueChanged)),
      mTimerTarget(new Command(this, &CConstCaptureParamTimerProxy::OnTimer)),
      mCaptureBegunListener(new Command(this, &CConstCaptureParamTimerProxy::OnSourceCaptureBegun)),
      mCaptureEndedListener(new Command(this, &CConstCaptureParamTimerProxy::OnSourceCaptureEnded)) {
  mSource.GetCaptureBegunEvent().AddListener(mCaptureBegunListener);
  mSource.GetCaptureEndedEvent().AddListener(mCaptureEndedListener);
  mSource.GetValueChangedEvent().AddListener(mValueChangedListener);
  mTimerProvider.AddTimer(mRefreshTime, mTimerTarget);
  const bool captured = mSource.IsCaptured();
  mCaptured = captured;
  mSourceCaptured.store(captured, std::memory_order_release);
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy() {
  // A notification still running (a listener that destroys the proxy) finds this and stops.
  mShared->alive = false;
  mSource.GetCaptureBegunEvent().RemoveListener(mCaptureBegunListener, true);
  mSource.GetCaptureEndedEvent().RemoveListener(mCaptureEndedListener, true);
  mSource.GetValueChangedEvent().RemoveListener(mValueChangedListener, true);
  mTimerProvider.RemoveTimer(mTimerTarget, true);
  mTimerTarget = nullptr;
}

void CConstCaptureParamTimerProxy::SetRefreshTime(int milliseconds) {
  // A skin's 0 or negative period would make the provider fire without pause.
  milliseconds = ClampRefreshTime(milliseconds);
  mTimerProvider.RemoveTimer(mTimerTarget, true);
  mTimerTarget = new Command(this, &CConstCaptureParamTimerProxy::OnTimer);
  mTimerProvider.AddTimer(milliseconds, mTimerTarget);
  mRefreshTime = milliseconds;
}

void CConstCaptureParamTimerProxy::UpdateValue() {
  // Nothing pending: nothing to do, and an idle tick takes no lock.
  if (!mPending.load(std::memory_order_acquire)) return;
  // Held here, the lock and the events outlive a listener that destroys the proxy.
  const std::shared_ptr<Shared> shared = mShared;
  shared->lock.Lock();
  // Clearing before the read keeps a change that arrives during the read for the next refresh.
  if (mUpdateEnabled && mPending.exchange(false, std::memory_order_acq_rel)) {
    mValue = mSource.GetValue();
    shared->valueChanged.Notify();
  }
  shared->lock.Unlock();
}

void CConstCaptureParamTimerProxy::SetUpdateEnabled(bool enabled) {
  mShared->lock.Lock();
  mUpdateEnabled = enabled;
  mShared->lock.Unlock();
}

void CConstCaptureParamTimerProxy::OnTimer() {
  if (!mEnabled) return;
  const bool was = mCaptured;
  mCaptured = mSourceCaptured.load(std::memory_order_acquire);
  if (was == mCaptured) {
    UpdateValue();
    return;
  }
  const std::shared_ptr<Shared> shared = mShared;
  // A gesture that begins is announced before the tick's value, one that ends after it.
  if (mCaptured) {
    shared->captureBegun.Notify();
    if (!shared->alive) return;
  }
  UpdateValue();
  if (!shared->alive) return;
  if (!mCaptured) shared->captureEnded.Notify();
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(ICaptureParam& source, System::ITimerProvider& timerProvider)
    : CConstCaptureParamTimerProxy(source, timerProvider), mWritableSource(source) {}

void CCaptureParamTimerProxy::BeginCapture() {
  const bool was = mCaptured;
  mCaptured = true;
  mWritableSource.BeginCapture();
  if (!was) mShared->captureBegun.Notify();
}

void CCaptureParamTimerProxy::EndCapture() {
  const bool was = mCaptured;
  mCaptured = false;
  mWritableSource.EndCapture();
  if (was) mShared->captureEnded.Notify();
}

void CCaptureParamTimerProxy::SetValue(double value) {
  const double old = mValue;
  const bool oldPending = mPending.load(std::memory_order_acquire);
  mWritableSource.SetValue(value);
  // Cleared before the read, by an exchange so that the read sees any change whose mark it clears: the echo of
  // this write is absorbed, while a change landing from another thread after the read stays pending.
  mPending.exchange(false, std::memory_order_acq_rel);
  // The source may clamp or round what it was given; the proxy shows what the source holds, or a skin
  // would show a value the setting never took.
  mValue = mSource.GetValue();
  if (ValuesDiffer(mValue, old) || oldPending) mShared->valueChanged.Notify();
}

}  // namespace Orvel::DataModel::Objects

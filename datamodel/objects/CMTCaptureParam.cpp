/*
 * Holds a parameter value and a gesture flag in atomics and announces their changes through three
 * events. State is updated before its event fires, so a listener reads the new state. With
 * deferral on, the events wait for DeliverPendingEvents.
 */
#include "datamodel/objects/CMTCaptureParam.h"

namespace Orvel::DataModel::Objects {

CMTCaptureParam::CMTCaptureParam() : mInfo(kParamTypeReal, "", "", "", nullptr, 0, 0, 0, nullptr) {}

CMTCaptureParam::CMTCaptureParam(const CMTCaptureParam& other) : mInfo(other.mInfo), mValue(other.mValue.load()) {}

void CMTCaptureParam::SetValue(double value) {
  value = ClampParamValue(value, mInfo.GetMin(), mInfo.GetMax());
  const double old = mValue.load();
  // Written as two comparisons so that a NaN, which is neither below nor above the old value, is
  // dropped too.
  if (!(value < old || value > old)) return;
  mValue.store(value);
  mValueChangedEvent.Notify();
}

void CMTCaptureParam::BeginCapture() {
  // exchange keeps two threads from both opening the gesture.
  if (mCaptured.exchange(true)) return;
  mCaptureBegunEvent.Notify();
}

void CMTCaptureParam::EndCapture() {
  // Only the call that finds the gesture open notifies; an unmatched end does nothing.
  if (!mCaptured.exchange(false)) return;
  mCaptureEndedEvent.Notify();
}

void CMTCaptureParam::SetEventsDeferred(bool deferred) {
  mValueChangedEvent.SetDeferred(deferred);
  mCaptureBegunEvent.SetDeferred(deferred);
  mCaptureEndedEvent.SetDeferred(deferred);
}

bool CMTCaptureParam::DeliverPendingEvents() {
  const bool begun = mCaptureBegunEvent.DeliverPending();
  const bool changed = mValueChangedEvent.DeliverPending();
  const bool ended = mCaptureEndedEvent.DeliverPending();
  // All three deliveries have already run here; calling them inside the || would skip the later
  // ones after the first true. Their order puts value changes between begin and end.
  return begun || changed || ended;
}

}  // namespace Orvel::DataModel::Objects

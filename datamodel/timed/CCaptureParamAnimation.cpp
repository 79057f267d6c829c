/*
 * Makes writes to one parameter arrive smoothly at another and copies outside changes of that
 * other one back. The animator is itself the link's source, so the link reads mValue as the
 * glide's target, while two listeners on the animated parameter bring its value and description
 * back. mSetting and the link's writing flag keep the two directions from feeding each other.
 */
#include "datamodel/timed/CCaptureParamAnimation.h"

#include "datamodel/timed/ValueChange.h"

namespace Orvel::DataModel::Objects {

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider* timerProvider, ICaptureParam* animated)
    : mLink(timerProvider, nullptr, nullptr), mInfo(2, "", "", "", nullptr, 0, 0, 0) {
  mLink.SetEnabled(true);
  if (animated != nullptr) Connect(*animated);
}

CCaptureParamAnimation::~CCaptureParamAnimation() {
  Disconnect();
}

void CCaptureParamAnimation::Disconnect() {
  // The link's destination is the sole record of the animated parameter, so the listeners must
  // come off before it is cleared.
  if (ICaptureParam* animated = mLink.GetDestination()) {
    animated->GetValueChangedEvent().RemoveAllListener(&mValueListener);
    animated->GetObjectInfo().GetChangedEvent().RemoveAllListener(&mInfoListener);
  }
  mLink.SetDestination(nullptr);
  mLink.SetSource(nullptr);
}

void CCaptureParamAnimation::Connect(ICaptureParam& animated) {
  Disconnect();
  mInfo.CopyFrom(animated.GetInfo());
  mLink.SetDestination(&animated);
  // The link has no source yet, so StartGlide returns false and taking over the value moves
  // nothing.
  SetValue(animated.GetValue());
  mLink.SetSource(this);
  animated.GetValueChangedEvent().AddListener(&mValueListener);
  animated.GetObjectInfo().GetChangedEvent().AddListener(&mInfoListener);
}

void CCaptureParamAnimation::SetValue(double value) {
  mSetting = true;
  if (ValuesDiffer(value, mValue)) {
    mValue = value;
    mValueChangedEvent.Notify();
  }
  mSetting = false;
}

void CCaptureParamAnimation::BeginCapture() {
  if (mCaptured) return;
  mCaptured = true;
  mCaptureBegunEvent.Notify();
}

void CCaptureParamAnimation::EndCapture() {
  if (!mCaptured) return;
  mCaptured = false;
  mCaptureEndedEvent.Notify();
}

void CCaptureParamAnimation::ApplyDuration() {
  // The link completes a glide under way when its duration drops to 0 or less.
  if (mLink.GetDuration() != mDuration) mLink.SetDuration(mDuration);
}

void CCaptureParamAnimation::SetEnabled(bool enabled) {
  if (enabled == mEnabled) return;
  mEnabled = enabled;
  // mDuration outlives the disabled state: a SetDuration(400) made meanwhile leaves the link at 0
  // and reaches it here.
  if (enabled)
    ApplyDuration();
  else if (mLink.GetDuration() != 0)
    mLink.SetDuration(0);
  mEnableChangedEvent.Notify();
}

void CCaptureParamAnimation::SetDuration(int milliseconds) {
  mDuration = milliseconds;
  if (mEnabled) ApplyDuration();
}

void CCaptureParamAnimation::OnAnimatedValueChanged() {
  ICaptureParam* animated = mLink.GetDestination();
  // Without this check a glide from 0 to 1 that writes 0.2 would take 0.2 as its new target.
  if (animated == nullptr || mSetting || mLink.IsWritingDestination()) return;
  SetValue(animated->GetValue());
}

void CCaptureParamAnimation::OnAnimatedInfoChanged() {
  if (ICaptureParam* animated = mLink.GetDestination()) mInfo.CopyFrom(animated->GetInfo());
}

}  // namespace Orvel::DataModel::Objects

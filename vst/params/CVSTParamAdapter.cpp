/*
 * Keeps one parameter's value in an atomic and tells two sides of a change: the host through the
 * effect, and the listeners through deferred events. Changes made by the plug-in go through Store,
 * which clamps, stores and then calls the effect. Changes from the host arrive in
 * SetNormalizedValue, which does not call the effect, so the two paths cannot feed each other.
 * Both end in Changed, which only counts and marks; listeners run later, in DeliverPendingEvents.
 */
#include "vst/params/CVSTParamAdapter.h"

#include <cmath>

#include "plugin/midi/ParamNormalization.h"
#include "vst/base/CEffectBase.h"

namespace OrvelExt::VSTPlugin {

using Orvel::Audio::Plugin::NormalizedToParamValue;
using Orvel::Audio::Plugin::ParamValueToNormalized;
using Orvel::DataModel::Objects::ClampParamValue;

CVSTParamAdapter::CVSTParamAdapter(Vst::CEffectBase* effect, const IConstParamInfo& info,
                                   Orvel::Audio::Plugin::IMIDICCSetting* setting, int index)
    : mIndex(index), mEffect(effect), mInfo(info), mSetting(setting), mValue(info.GetDefault()) {}

double CVSTParamAdapter::ToNormalized(double value) const {
  return ParamValueToNormalized(mInfo, mSetting, value);
}

float CVSTParamAdapter::GetNormalizedValue() const {
  return static_cast<float>(ToNormalized(GetValue()));
}

void CVSTParamAdapter::SetNormalizedValue(float x) {
  if (std::isnan(x)) return;
  if (x < 0.0f) x = 0.0f;
  if (x > 1.0f) x = 1.0f;
  // The host holds a float, the adapter a double: when the host sends back the float it was given,
  // the more exact double must stay.
  if (x == GetNormalizedValue()) return;
  const double v = NormalizedToParamValue(mInfo, mSetting, x);
  if (!std::isfinite(v)) return;
  const double old = mValue.exchange(v);
  if (v != old) Changed();
}

void CVSTParamAdapter::SetValue(double x) {
  Store(x, true);
}

void CVSTParamAdapter::SetValueQuietly(double x) {
  Store(x, false);
}

void CVSTParamAdapter::Store(double x, bool automate) {
  if (!std::isfinite(x)) return;
  x = ClampParamValue(x, mInfo.GetMin(), mInfo.GetMax());
  const double old = mValue.exchange(x);
  const float n = static_cast<float>(ToNormalized(x));
  if (mEffect) {
    // The effect's setParameter lands back in SetNormalizedValue, which finds the value already in place.
    if (automate && mHostReports.load() && mCaptured.load())
      mEffect->setParameterAutomated(mIndex, n);
    else
      mEffect->setParameter(mIndex, n);
  }
  // Setting the present value again still reaches the effect but raises no event.
  if (x != old) Changed();
}

void CVSTParamAdapter::Changed() {
  if (mChangeCount != nullptr) mChangeCount->fetch_add(1, std::memory_order_release);
  mValueChangedEvent.Notify();
  Raised();
}

void CVSTParamAdapter::BeginCapture() {
  if (mCaptured.exchange(true)) return;
  // To a host that records touches a begin/end pair is automation: a state load sends none. The end follows
  // the begin the host heard, so a gesture begun before the load still ends at the host.
  if (mEffect && mHostReports.load()) {
    mBeginReported.store(true);
    mEffect->beginEdit(mIndex);
  }
  // IfMade gives null until someone has subscribed, so a gesture nobody listens to makes no event
  // object.
  if (auto* event = mCaptureBegunEvent.IfMade()) event->Notify();
  Raised();
}

void CVSTParamAdapter::EndCapture() {
  if (!mCaptured.exchange(false)) return;
  if (mEffect && mBeginReported.exchange(false)) mEffect->endEdit(mIndex);
  if (auto* event = mCaptureEndedEvent.IfMade()) event->Notify();
  Raised();
}

bool CVSTParamAdapter::DeliverPendingEvents() {
  auto* begunEvent = mCaptureBegunEvent.IfMade();
  auto* endedEvent = mCaptureEndedEvent.IfMade();
  // Each delivery gets its own statement, since calls joined by || would stop at the first true
  // one and leave later events pending.
  const bool begun = begunEvent != nullptr && begunEvent->DeliverPending();
  const bool changed = mValueChangedEvent.DeliverPending();
  const bool ended = endedEvent != nullptr && endedEvent->DeliverPending();
  return begun || changed || ended;
}

}  // namespace OrvelExt::VSTPlugin

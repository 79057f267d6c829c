/*
 * Records a parameter's values or a curve's functions on timer ticks, so that the recent past can
 * be read as a function of time. Both classes work alike: binding a source sets the history's
 * default and the axis descriptions, duration and refresh time together size the history, and each
 * tick adds a sample stamped by the watch and notifies. Pausing or unbinding stops the recording,
 * while timer and watch run on.
 */
#include "datamodel/timed/CCurveFromParamOverTime.h"

#include "datamodel/timed/TimedLimits.h"
#include "math/functions/CConstant.h"

namespace Orvel::DataModel::Objects {

namespace {

constexpr int kDefaultDurationMs = 10000;

// The x axis of a history of the given length: "time" in seconds, from -duration to 0.
CParamInfo TimeAxis(int milliseconds) {
  // 10000 ms gives an axis that starts at -10.
  return CParamInfo(2, "time", "s", "", nullptr, -milliseconds * 0.001, 0, 0);
}

// Durations are kept in seconds at single precision, as the rings keep them.
double DurationSeconds(int milliseconds) {
  // The detour through float is deliberate: 100 ms becomes about 0.1000000015, the same number a
  // ring holding floats gives back.
  return static_cast<double>(static_cast<float>(milliseconds * 0.001));
}

// Seconds of the watch, at single precision.
double SampleTime(const System::CPreciseCPUWatch& watch) {
  return static_cast<double>(static_cast<float>(watch.GetElapsedMilliseconds() * 0.001));
}

// Swaps the timer registration for one with the new period. The old command is not used again
// after its removal, so the caller must store the returned one, which the next change or the
// destructor removes. On the first call, from the constructor, old is null.
template <class Owner>
Core::ICommand* Reregister(System::ITimerProvider& provider, Core::ICommand* old, Owner* owner, int milliseconds) {
  if (old != nullptr) provider.RemoveTimer(old, true);
  Core::ICommand* target = new Core::TCommand<Owner>(owner, &Owner::OnTimer);
  provider.AddTimer(milliseconds, target);
  return target;
}

}  // namespace

// ---- curve from parameter ----

CCurveFromParamOverTime::CCurveFromParamOverTime(const IConstCaptureParam* source,
                                                 System::ITimerProvider& timerProvider)
    : mTimerProvider(timerProvider) {
  mWatch.ResetStopped();
  SetParam(source);
  SetRefreshTime(50);
  // Set after the refresh time, so the final point count comes from both values.
  SetDuration(kDefaultDurationMs);
  mWatch.Start();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime() {
  Disconnect();
  mTimerProvider.RemoveTimer(mTimerTarget, true);
  mTimerTarget = nullptr;
}

void CCurveFromParamOverTime::Disconnect() {
  mSource = nullptr;
  // The timer stays registered; its ticks return early until SetParam binds a source again.
  mHistory.SetDefaultValue(0);
}

void CCurveFromParamOverTime::SetParam(const IConstCaptureParam* source) {
  // A null source ends here with a default of 0 and leaves the y description as it was.
  Disconnect();
  mSource = source;
  if (mSource == nullptr) return;
  mHistory.SetDefaultValue(mSource->GetInfo().GetDefault());
  mInfo.SetYInfo(mSource->GetInfo());
}

void CCurveFromParamOverTime::ApplyPointsCount() {
  // The ring counts in seconds and the period is in milliseconds, hence the factor: 10 s at 50 ms
  // is passed as 10000 and 50.
  mHistory.SetPointsCount(HistoryPointsCount(mHistory.GetDuration() * 1000, mRefreshTime, kMaxHistoryValues));
}

void CCurveFromParamOverTime::SetDuration(int milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  mHistory.SetDuration(DurationSeconds(milliseconds));
  ApplyPointsCount();
  mInfo.SetXInfo(TimeAxis(milliseconds));
}

void CCurveFromParamOverTime::SetRefreshTime(int milliseconds) {
  milliseconds = ClampRefreshTime(milliseconds);
  mRefreshTime = milliseconds;
  mTimerTarget = Reregister(mTimerProvider, mTimerTarget, this, milliseconds);
  // Reads mRefreshTime, so it must follow the assignment above.
  ApplyPointsCount();
}

void CCurveFromParamOverTime::OnTimer() {
  // The watch is not stopped by a pause: after 3 s paused, the next sample is stamped at least 3 s
  // after the last one.
  if (!mRunning || mSource == nullptr) return;
  mHistory.AddValue(SampleTime(mWatch), mSource->GetValue());
  mValueChangedEvent.Notify();
}

// ---- surface from curve ----

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(const IConstCaptureCurve* source,
                                                                   System::ITimerProvider& timerProvider)
    : mTimerProvider(timerProvider) {
  mWatch.ResetStopped();
  SetCurve(source);
  SetRefreshTime(100);
  SetDuration(kDefaultDurationMs);
  mWatch.Start();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime() {
  Disconnect();
  mTimerProvider.RemoveTimer(mTimerTarget, true);
  mTimerTarget = nullptr;
}

void CCaptureSurfaceFromCurveOverTime::Disconnect() {
  mSource = nullptr;
  // With no curve bound, the default is the constant function 0.
  mHistory.SetDefaultCurve(Math::CConstantFunction(0));
  mValueChangedEvent.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetCurve(const IConstCaptureCurve* source) {
  Disconnect();
  mSource = source;
  if (mSource == nullptr) return;
  mHistory.SetDefaultCurve(Math::CConstantFunction(mSource->GetInfo().GetYInfo().GetDefault()));
  // Time takes the surface's x axis, so the curve's axes each move up one: its x becomes y and its
  // y becomes z. The default above comes from the curve's y for the same reason, as it stands for
  // a value and not a position.
  mInfo.SetYInfo(mSource->GetInfo().GetXInfo());
  mInfo.SetZInfo(mSource->GetInfo().GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::ApplyPointsCount() {
  mHistory.SetPointsCount(HistoryPointsCount(mHistory.GetDuration() * 1000, mRefreshTime, kMaxHistoryCurves));
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(int milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  mHistory.SetDuration(DurationSeconds(milliseconds));
  ApplyPointsCount();
  mInfo.SetXInfo(TimeAxis(milliseconds));
  mValueChangedEvent.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetRefreshTime(int milliseconds) {
  milliseconds = ClampRefreshTime(milliseconds);
  mRefreshTime = milliseconds;
  mTimerTarget = Reregister(mTimerProvider, mTimerTarget, this, milliseconds);
  ApplyPointsCount();
}

void CCaptureSurfaceFromCurveOverTime::OnTimer() {
  if (!mRunning || mSource == nullptr) return;
  // The stamp is measured, not counted in ticks, so a late tick is recorded at the time it really
  // ran.
  mHistory.AddCurve(SampleTime(mWatch), mSource->GetValue());
  mValueChangedEvent.Notify();
}

}  // namespace Orvel::DataModel::Objects

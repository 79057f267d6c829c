#pragma once
// Histories over time: the recent past of another object, recorded on timer ticks and shown as a function of
// time in seconds relative to the newest sample (0 = newest, negative = earlier).
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/CPreciseCPUWatch.h"
#include "core/loop/IRefreshTime.h"
#include "core/loop/ITimerProvider.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/wrappers/TICaptureObjectWrapper.h"
#include "math/swept/CSweptCurvesFunction.h"
#include "math/swept/CSweptValues.h"

namespace Orvel::DataModel::Objects {

// A parameter's history as a read-only curve: y is the parameter's value x seconds ago. Single-threaded: ticks
// read the source on the timer provider's thread.
class CCurveFromParamOverTime : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
                                public virtual Core::IRefreshTime {
 public:
  // The source must not be null and must outlive its binding.
  CCurveFromParamOverTime(const IConstCaptureParam* source, System::ITimerProvider& timerProvider);
  ~CCurveFromParamOverTime() override;
  CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
  CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;

  void Disconnect() override;
  // Periods below 1 ms become 1 ms. Empties the history.
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return static_cast<int>(mRefreshTime); }
  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IConstCurveInfo& GetInfo() const override { return mInfo; }
  CCurveInfo& GetInfo() { return mInfo; }
  const Math::IFunction& GetValue() const override { return mHistory; }
  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return false; }

  void SetParam(const IConstCaptureParam* source);
  // Negative durations count as 0. Empties the history; the ring holds at most kMaxHistoryValues points.
  void SetDuration(int milliseconds);
  void SetPaused(bool paused) { mRunning = !paused; }
  bool IsPaused() const { return !mRunning; }
  void OnTimer();

  const Math::CSweptValues& GetHistory() const { return mHistory; }

 private:
  void ApplyPointsCount();

  const IConstCaptureParam* mSource = nullptr;
  System::ITimerProvider& mTimerProvider;
  Core::ICommand* mTimerTarget = nullptr;
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  Math::CSweptValues mHistory;
  CCurveInfo mInfo;
  double mRefreshTime = 50;
  bool mRunning = true;
  System::CPreciseCPUWatch mWatch;
};

// A curve's history as a read-only surface: z is the curve's value at y, x seconds ago. Each tick stores a clone
// of the curve's function.
class CCaptureSurfaceFromCurveOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>,
      public virtual Core::IRefreshTime {
 public:
  CCaptureSurfaceFromCurveOverTime(const IConstCaptureCurve* source, System::ITimerProvider& timerProvider);
  ~CCaptureSurfaceFromCurveOverTime() override;
  CCaptureSurfaceFromCurveOverTime(const CCaptureSurfaceFromCurveOverTime&) = delete;
  CCaptureSurfaceFromCurveOverTime& operator=(const CCaptureSurfaceFromCurveOverTime&) = delete;

  void Disconnect() override;
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return static_cast<int>(mRefreshTime); }
  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IConstSurfaceInfo& GetInfo() const override { return mInfo; }
  CSurfaceInfo& GetInfo() { return mInfo; }
  const Math::IBinaryFunction& GetValue() const override { return mHistory; }
  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return false; }

  void SetCurve(const IConstCaptureCurve* source);
  // Negative durations count as 0. Empties the history; the ring holds at most kMaxHistoryCurves curves.
  void SetDuration(int milliseconds);
  void SetPaused(bool paused) { mRunning = !paused; }
  bool IsPaused() const { return !mRunning; }
  void OnTimer();

  const Math::CSweptCurvesFunction& GetHistory() const { return mHistory; }

 private:
  void ApplyPointsCount();

  const IConstCaptureCurve* mSource = nullptr;
  System::ITimerProvider& mTimerProvider;
  Core::ICommand* mTimerTarget = nullptr;
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  Math::CSweptCurvesFunction mHistory;
  CSurfaceInfo mInfo;
  double mRefreshTime = 100;
  bool mRunning = true;
  System::CPreciseCPUWatch mWatch;
};

}  // namespace Orvel::DataModel::Objects

#pragma once
// A link whose destination glides to the source's value along a straight line in time instead of jumping. The
// glide advances on the ticks of a timer provider and measures elapsed time on a monotonic stopwatch; the
// destination's edit gesture lasts until the glide has arrived, so a host records the whole movement as one.
#include "core/commands/TCommand.h"
#include "core/loop/CPreciseCPUWatch.h"
#include "core/loop/IRefreshTime.h"
#include "core/loop/ITimerProvider.h"
#include "datamodel/links/TBaseCaptureObjectLink.h"
#include "datamodel/timed/TimedLimits.h"

namespace Orvel::DataModel {

// Ticks and source notifications must arrive on the same thread: the link takes no lock.
template <class S, class D>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<S, D>, public virtual Core::IRefreshTime {
 public:
  ~TCaptureObjectTimeLink() override { mTimerProvider->RemoveTimer(&mTickCommand, false); }

  void SetRefreshTime(int milliseconds) override {
    milliseconds = ClampRefreshTime(milliseconds);
    if (milliseconds == mRefreshTime) return;
    mRefreshTime = milliseconds;
    mTimerProvider->RemoveTimer(&mTickCommand, false);
    mTimerProvider->AddTimer(mRefreshTime, &mTickCommand);
  }
  int GetRefreshTime() const override { return mRefreshTime; }

  // 0 or less carries every change at once; shortening it to that during a glide completes the glide.
  virtual void SetDuration(int milliseconds) {
    const double duration = milliseconds;
    if (duration == mDuration) return;
    const double old = mDuration;
    mDuration = duration;
    if (duration <= 0 && old > 0 && !this->IsPausedState()) OnTimer();
  }
  double GetDuration() const { return mDuration; }

  // Reads both ends for a new glide; true when the destination has somewhere to go.
  virtual bool StartGlide() = 0;
  // Moves the destination to the given fraction (0..1) of the glide; true while it is still away from the target.
  virtual bool GlideStep(double ratio) = 0;

  bool IsGliding() const { return mGliding; }
  bool IsEndOfCapturePending() const { return mEndOfCapturePending; }

  // The tick. Runs a glide under way to its end even when the link was disabled or paused meanwhile.
  void OnTimer() {
    if (!mGliding) return;
    double ratio = 1;
    if (mDuration > 0) ratio = mWatch.GetElapsedMilliseconds() / mDuration;
    if (ratio >= 1) ratio = 1;
    if (!(ratio > 0)) ratio = 0;
    if (ratio == 1) mGliding = false;
    const bool moving = GlideStep(ratio);
    // At ratio 1 the glide is over even when the destination could not take the target (it clamped it): the
    // gesture held open for the glide must end now, not never.
    if (moving && ratio < 1) return;
    if (ratio == 1 && mGliding) return;  // a new glide began during the step
    mGliding = false;
    EndPendingCapture();
  }

 protected:
  TCaptureObjectTimeLink(System::ITimerProvider* timerProvider, S* source, D* destination)
      : TBaseCaptureObjectLink<S, D>(source, destination), mTimerProvider(timerProvider) {
    mWatch.ResetStopped();
    mTimerProvider->RemoveTimer(&mTickCommand, false);
    mTimerProvider->AddTimer(mRefreshTime, &mTickCommand);
  }

  void Transfer() override {
    mWatch.Start();
    mGliding = StartGlide();
    if (!mGliding) EndPendingCapture();
    if (mDuration <= 0) OnTimer();
  }

  // A new gesture while the link still holds the destination's (its end pending) begins no second one and
  // cancels the pending end, so the destination stays captured for the whole new gesture.
  void OnSourceCaptureBegun() override {
    if (!this->HasBeganCapture()) TBaseCaptureObjectLink<S, D>::OnSourceCaptureBegun();
    mEndOfCapturePending = false;
  }

  void OnSourceCaptureEnded() override {
    if (!this->HasBeganCapture()) return;
    if (mGliding) {
      mEndOfCapturePending = true;
      return;
    }
    TBaseCaptureObjectLink<S, D>::OnSourceCaptureEnded();
  }

 private:
  void EndPendingCapture() {
    if (!mEndOfCapturePending) return;
    this->SetBeganCapture(false);
    mEndOfCapturePending = false;
    if (this->mDestination != nullptr) this->mDestination->EndCapture();
  }

  System::CPreciseCPUWatch mWatch;
  bool mGliding = false;
  bool mEndOfCapturePending = false;
  System::ITimerProvider* mTimerProvider;
  double mDuration = 250;
  int mRefreshTime = 50;
  Core::TCommand<TCaptureObjectTimeLink> mTickCommand{this, &TCaptureObjectTimeLink::OnTimer};
};

}  // namespace Orvel::DataModel

#pragma once
// A parameter placed in front of another (the animated parameter) so that changes arrive there smoothly: a value
// written to the animator glides to the animated parameter over a duration, while changes made to the animated
// parameter by anyone else are copied back to the animator at once.
#include "core/loop/IEnable.h"
#include "datamodel/controls/IUpdate.h"
#include "datamodel/timed/CCaptureParamTimeLink.h"
#include "datamodel/wrappers/TICaptureObjectWrapper.h"

namespace Orvel::DataModel::Objects {

class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<double, IConstParamInfo>,
                               public virtual Core::TIConnect<ICaptureParam>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime {
 public:
  // The timer provider must outlive the animator; the animated parameter may be null (Connect it later).
  CCaptureParamAnimation(System::ITimerProvider* timerProvider, ICaptureParam* animated);
  ~CCaptureParamAnimation() override;
  CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
  CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;

  void Disconnect() override;
  // Takes the parameter's description and value; nothing glides.
  void Connect(ICaptureParam& animated) override;
  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IConstParamInfo& GetInfo() const override { return mInfo; }
  // The glide's target, not the animated parameter's current value.
  double GetValue() const override { return mValue; }
  // Not clamped; the animated parameter clamps what the glide writes.
  void SetValue(double value) override;
  void BeginCapture() override;
  void EndCapture() override;
  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCaptured; }
  // Disabled, values are carried at once; disabling during a glide completes it.
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChangedEvent; }
  void SetRefreshTime(int milliseconds) override { mLink.SetRefreshTime(milliseconds); }
  int GetRefreshTime() const override { return mLink.GetRefreshTime(); }
  void Pause(bool pause) override { mLink.Pause(pause); }

  // The glide duration used while enabled; 0 or less carries values at once.
  void SetDuration(int milliseconds);
  int GetDuration() const { return mDuration; }

  ICaptureParam* GetAnimated() const { return mLink.GetDestination(); }

 private:
  void ApplyDuration();
  void OnAnimatedValueChanged();
  void OnAnimatedInfoChanged();

  double mValue = 0;
  bool mCaptured = false;
  bool mEnabled = true;
  int mDuration = 250;
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  Core::CEventProvider mEnableChangedEvent;
  CCaptureParamTimeLink mLink;
  CParamInfo mInfo;
  Core::TCommand<CCaptureParamAnimation> mValueListener{this, &CCaptureParamAnimation::OnAnimatedValueChanged};
  Core::TCommand<CCaptureParamAnimation> mInfoListener{this, &CCaptureParamAnimation::OnAnimatedInfoChanged};
  bool mSetting = false;
};

}  // namespace Orvel::DataModel::Objects

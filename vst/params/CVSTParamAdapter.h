#pragma once
// One VST parameter: the value in the parameter's own units, its normalised form for the host, and the
// edit gesture turned into the host's begin-edit / automate / end-edit.
#include <atomic>

#include "core/containers/TMadeOnFirstUse.h"
#include "core/events/CDeferredEventProvider.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CParamInfo.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Vst {
class CEffectBase;
}

namespace OrvelExt::VSTPlugin {

using Orvel::DataModel::Objects::ICaptureParam;
using Orvel::DataModel::Objects::IConstCaptureParam;
using Orvel::DataModel::Objects::IConstParamInfo;

class CVSTParamAdapter : public virtual ICaptureParam {
 public:
  // The info is copied; effect and setting are not owned (a null setting maps over the info's range).
  CVSTParamAdapter(Vst::CEffectBase* effect, const IConstParamInfo& info, Orvel::Audio::Plugin::IMIDICCSetting* setting,
                   int index);
  // Raised after every change of the value (not owned; may be null).
  void SetChangeCount(std::atomic<unsigned>* count) { mChangeCount = count; }
  // Raised after any of the three events is (so a drain that finds it clear has nothing to deliver), and after
  // it the shared mark the link leads to (may be null).
  void SetRaisedMark(std::atomic<bool>* raised, const Orvel::Core::CPendingMarkLink* shared) {
    mRaised = raised;
    mSharedMark = shared;
  }
  ~CVSTParamAdapter() override = default;
  CVSTParamAdapter(const CVSTParamAdapter&) = delete;
  CVSTParamAdapter& operator=(const CVSTParamAdapter&) = delete;

  Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  double GetValue() const override { return mValue.load(std::memory_order_relaxed); }
  const Orvel::DataModel::IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IConstParamInfo& GetInfo() const override { return mInfo; }
  // Stores x (kept inside the info's range; NaN and infinities are ignored) and passes its normalised form to
  // the effect: as automation while a gesture runs and host reports are on, else as a plain parameter set.
  void SetValue(double x) override;
  void BeginCapture() override;
  void EndCapture() override;
  bool IsCaptured() const override { return mCaptured.load(); }
  Orvel::Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent.Get(); }
  Orvel::Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent.Get(); }

  // The host's setParameter; x outside 0..1 is clamped, NaN ignored. Never reported back to the host.
  void SetNormalizedValue(float x);
  float GetNormalizedValue() const;
  // As SetValue, never reported as automation.
  void SetValueQuietly(double x);

  // Value and gesture events are raised on whatever thread the change came from (often the audio thread)
  // as marks only; this runs their listeners, value before gesture end. True when any was pending.
  bool DeliverPendingEvents();

  void SetHostReportsEnabled(bool enabled) { mHostReports.store(enabled); }
  bool AreHostReportsEnabled() const { return mHostReports.load(); }
  int GetIndex() const { return mIndex; }

 private:
  void Store(double x, bool automate);
  double ToNormalized(double value) const;
  void Changed();
  void Raised() {
    if (mRaised != nullptr) mRaised->store(true, std::memory_order_release);
    if (mSharedMark != nullptr) mSharedMark->Raise();
  }

  std::atomic<bool> mHostReports{true};
  int mIndex;
  Vst::CEffectBase* mEffect;
  Orvel::DataModel::Objects::CParamInfo mInfo;
  Orvel::Audio::Plugin::IMIDICCSetting* mSetting;
  mutable Orvel::System::CDeferredEventProvider mValueChangedEvent;
  // Gestures are listened to by an open editor's dialogs only: made when first subscribed to.
  Orvel::Containers::TMadeOnFirstUse<Orvel::System::CDeferredEventProvider> mCaptureBegunEvent;
  Orvel::Containers::TMadeOnFirstUse<Orvel::System::CDeferredEventProvider> mCaptureEndedEvent;
  std::atomic<bool> mCaptured{false};
  // The host heard the begin of the capture in progress.
  std::atomic<bool> mBeginReported{false};
  std::atomic<double> mValue;
  std::atomic<unsigned>* mChangeCount = nullptr;
  std::atomic<bool>* mRaised = nullptr;
  const Orvel::Core::CPendingMarkLink* mSharedMark = nullptr;
};

}  // namespace OrvelExt::VSTPlugin

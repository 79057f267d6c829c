#pragma once
#include <atomic>

#include "core/events/CDeferredEventProvider.h"
#include "datamodel/objects/CCaptureParam.h"

namespace Orvel::DataModel::Objects {

// The thread-safe parameter shared between the audio thread and the other threads. Each event takes its own
// recursive lock while listeners are added, removed or run (listeners run on the thread that fired). Value and
// gesture flag are atomics; concurrent writers of one parameter still serialise their writes themselves. It does
// not watch its description: a new range applies from the next SetValue.
class CMTCaptureParam : public virtual ICaptureParam {
 public:
  CMTCaptureParam();
  // Copies describe and hold the same value; listeners and the gesture stay with the original.
  CMTCaptureParam(const CMTCaptureParam& other);
  CMTCaptureParam& operator=(const CMTCaptureParam&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  double GetValue() const override { return mValue.load(); }
  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IConstParamInfo& GetInfo() const override { return mInfo; }
  // The description, writable by the owner before the parameter is shared.
  CParamInfo& GetInfo() { return mInfo; }
  // Clamps, stores and notifies value-changed when the value changed.
  void SetValue(double value) override;
  void BeginCapture() override;
  void EndCapture() override;
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCaptured.load(); }

  // Deferred (set by the owner before the parameter is shared), events only raise marks and
  // DeliverPendingEvents runs the listeners (true when any was pending): for parameters written on the audio
  // thread.
  void SetEventsDeferred(bool deferred);
  bool DeliverPendingEvents();

 private:
  CParamInfo mInfo;
  std::atomic<double> mValue{0.0};
  std::atomic<bool> mCaptured{false};
  mutable System::CDeferredEventProvider mValueChangedEvent{false};
  mutable System::CDeferredEventProvider mCaptureBegunEvent{false};
  mutable System::CDeferredEventProvider mCaptureEndedEvent{false};
};

}  // namespace Orvel::DataModel::Objects

#pragma once
#include "datamodel/capture/ICapture.h"

namespace Orvel::Core {

// A stand-alone edit gesture. The flag changes before its event fires, so listeners read the new state.
class CCapture : public virtual ICapture {
 public:
  CCapture() = default;
  CCapture(const CCapture&) = delete;
  CCapture& operator=(const CCapture&) = delete;

  IEventProvider& GetCaptureBegunEvent() const override { return mBegunEvent; }
  IEventProvider& GetCaptureEndedEvent() const override { return mEndedEvent; }
  bool IsCaptured() const override { return mCaptured; }
  void BeginCapture() override;
  void EndCapture() override;

 private:
  mutable CEventProvider mBegunEvent;
  mutable CEventProvider mEndedEvent;
  bool mCaptured = false;
};

}  // namespace Orvel::Core

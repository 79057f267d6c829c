#pragma once
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/timed/TCaptureObjectTimeLink.h"

namespace Orvel::DataModel::Objects {

// A parameter that glides to its source's value: 250 ms by default, in steps every 50 ms. Created disabled, like
// every link.
class CCaptureParamTimeLink : public TCaptureObjectTimeLink<const IConstCaptureParam, ICaptureParam> {
 public:
  // Either end may be null; the timer provider must outlive the link.
  CCaptureParamTimeLink(System::ITimerProvider* timerProvider, const IConstCaptureParam* source,
                        ICaptureParam* destination);
  ~CCaptureParamTimeLink() override;

  bool StartGlide() override;
  bool GlideStep(double ratio) override;

  // True while a glide step writes the destination, so listeners of the destination can tell the link's own
  // writes from others.
  bool IsWritingDestination() const { return mWriting; }

 private:
  double mGlideStart = 0;
  double mGlideTarget = 0;
  bool mWriting = false;
};

}  // namespace Orvel::DataModel::Objects

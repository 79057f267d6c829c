/*
 * Supplies the arithmetic of a parameter's glide: StartGlide fixes both ends, and GlideStep writes
 * the point that belongs to a ratio, so 20 to 30 at 0.4 gives 24.
 */
#include "datamodel/timed/CCaptureParamTimeLink.h"

namespace Orvel::DataModel::Objects {

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider* timerProvider, const IConstCaptureParam* source,
                                             ICaptureParam* destination)
    : TCaptureObjectTimeLink(timerProvider, source, destination) {}

CCaptureParamTimeLink::~CCaptureParamTimeLink() = default;

bool CCaptureParamTimeLink::StartGlide() {
  if (mDestination == nullptr || mSource == nullptr) return false;
  // Both ends are copied, so a source that changes later does not bend the steps until StartGlide
  // runs again.
  mGlideStart = mDestination->GetValue();
  mGlideTarget = mSource->GetValue();
  return mGlideStart != mGlideTarget;
}

bool CCaptureParamTimeLink::GlideStep(double ratio) {
  if (mDestination == nullptr) return true;
  if (mDestination->GetValue() == mGlideTarget) return false;
  mWriting = true;
  // The last step writes the target itself: start + (target - start) × 1 can miss it by a rounding.
  mDestination->SetValue(ratio >= 1 ? mGlideTarget : mGlideStart + (mGlideTarget - mGlideStart) * ratio);
  mWriting = false;
  return mDestination->GetValue() != mGlideTarget;
}

}  // namespace Orvel::DataModel::Objects

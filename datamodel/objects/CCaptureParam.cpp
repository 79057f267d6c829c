/*
 * Holds a parameter value within its description's range, clamping again on every change of the
 * description, and tracks one edit gesture at a time.
 */
#include "datamodel/objects/CCaptureParam.h"

namespace Orvel::DataModel::Objects {
namespace {

// Ordered difference: equal values, or a NaN on either side, are no change.
bool Differs(double a, double b) {
  return a < b || a > b;
}

}  // namespace

CCaptureParam::CCaptureParam()
    : mInfo(kParamTypeReal, "", "", "", nullptr, 0, 0, 0, nullptr), mInfoListener(this, &CCaptureParam::OnInfoChanged) {
  mInfo.GetChangedEvent().AddListener(&mInfoListener);
}

CCaptureParam::~CCaptureParam() {
  mInfo.GetChangedEvent().RemoveAllListener(&mInfoListener);
}

void CCaptureParam::SetValue(double value) {
  // With range [0, 10], setting 12 stores 10; setting 12 again notifies only value-set.
  value = ClampParamValue(value, mInfo.GetMin(), mInfo.GetMax());
  if (Differs(value, mValue)) {
    mValue = value;
    mValueChangedEvent.Notify();
  }
  mValueSetEvent.Notify();
}

// Narrowing [0, 10] to [0, 5] turns a held 8 into 5 and notifies value-changed, but not value-set.
void CCaptureParam::OnInfoChanged() {
  const double value = ClampParamValue(mValue, mInfo.GetMin(), mInfo.GetMax());
  if (Differs(value, mValue)) {
    mValue = value;
    mValueChangedEvent.Notify();
  }
}

void CCaptureParam::BeginCapture() {
  // Gestures do not nest: one end closes any number of begins.
  if (mCaptured) return;
  mCaptured = true;
  mCaptureBegunEvent.Notify();
}

void CCaptureParam::EndCapture() {
  if (!mCaptured) return;
  mCaptured = false;
  mCaptureEndedEvent.Notify();
}

}  // namespace Orvel::DataModel::Objects

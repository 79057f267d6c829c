#include "datamodel/controls/CParamControl.h"

#include <climits>
#include <cmath>

namespace Orvel::DataModel::Controls {

CParamControl::CParamControl(Objects::ICaptureParam& param) : CBaseParamViewer(param), mControlledParam(&param) {}

void CParamControl::Connect(Objects::ICaptureParam& param) {
  // The host must see the end of a gesture it saw begin; it belongs to the parameter it began on.
  EndCapture();
  mControlledParam = &param;
  SetParam(param);
  mSourceChangedEvent.Notify();
}

void CParamControl::BeginCapture() {
  if (mCaptured) return;
  mCaptured = true;
  mCaptureBegunEvent.Notify();
  mControlledParam->BeginCapture();
}

void CParamControl::EndCapture() {
  if (!mCaptured) return;
  mCaptured = false;
  mCaptureEndedEvent.Notify();
  mControlledParam->EndCapture();
}

void CParamControl::SetPosition(double position) {
  if (!IsEnabled() || std::isnan(position)) return;
  if (position < 0) position = 0.0;
  if (position > 1) position = 1.0;
  const double value = PositionToValue(position);
  // A mapping without a value there (a logarithmic scale over a range crossing 0) leaves the parameter as it is
  // rather than sending it to its maximum.
  if (std::isnan(value)) return;
  mControlledParam->SetValue(value);
}

void CParamControl::ResetToDefault() {
  if (!IsEnabled()) return;
  mControlledParam->SetValue(mControlledParam->GetInfo().GetDefault());
}

void CParamControl::SetFineMode(bool on) {
  if (on == mFineMode) return;
  mFineMode = on;
  const int count = GetStepsCount();
  if (count == -1) return;
  if (on) {
    const long long wanted = static_cast<long long>(mFineRatio) * (count - 1) + 1;
    // More positions than an int holds are more than any parameter takes.
    if (wanted > INT_MAX) {
      mFineMode = false;
      return;
    }
    SetStepsCount(static_cast<int>(wanted));
    if (GetStepsCount() != wanted) {
      SetStepsCount(count);
      mFineMode = false;
    }
  } else {
    ApplyStepsCount((count - 1) / mFineRatio + 1);
  }
}

void CParamControl::SetFineRatio(int ratio) {
  if (ratio < 1) ratio = 1;
  if (ratio == mFineRatio) return;
  if (mFineMode) {
    SetFineMode(false);
    mFineRatio = ratio;
    SetFineMode(true);
  } else {
    mFineRatio = ratio;
  }
}

}  // namespace Orvel::DataModel::Controls

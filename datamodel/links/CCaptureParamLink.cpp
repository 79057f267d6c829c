#include "datamodel/links/CCaptureParamLink.h"

#include "datamodel/objects/ScaleFunctions.h"
#include "math/library/FunctionsLibrary.h"
#include "math/library/TFunction.h"

namespace Orvel::DataModel::Objects {

CCaptureParamLink::CCaptureParamLink(IConstCaptureParam* source, ICaptureParam* destination)
    : TCaptureObjectLink(source, destination), mResponse(Math::CIdentityFunction::GetInstance(), 0) {
  // The base could not run this class's hook while it was being built; a destination given here is watched too.
  if (mDestination != nullptr) mDestination->GetInfo().GetChangedEvent().AddListener(&mDestinationInfoCommand);
}

CCaptureParamLink::~CCaptureParamLink() {
  if (mDestination != nullptr) mDestination->GetInfo().GetChangedEvent().RemoveAllListener(&mDestinationInfoCommand);
}

double CCaptureParamLink::Map(double x) const {
  const double sMin = mSource != nullptr ? mSource->GetInfo().GetMin() : 0;
  const double sMax = mSource != nullptr ? mSource->GetInfo().GetMax() : 0;
  const double dMin = mDestination != nullptr ? mDestination->GetInfo().GetMin() : 0;
  const double dMax = mDestination != nullptr ? mDestination->GetInfo().GetMax() : 0;
  const Math::IFunction& f = *mResponse.Get();
  if (mNormalized) {
    double y = f.GetValue(Math::FunctionsLibrary::Normalize(x, sMin, sMax));
    if (mReverse) y = 1 - y;
    if (y > 1) y = 1;
    if (!(y >= 0)) y = 0;  // NaN too
    return Math::FunctionsLibrary::Denormalize(y, dMin, dMax);
  }
  const double y = f.GetValue(x);
  return mReverse ? dMin + (dMax - y) : y;
}

void CCaptureParamLink::Transfer() {
  if (mSource == nullptr) return;
  const double v = mSource->GetValue();
  if (!(mTriggerOnModify && v == mLastSourceValue) && mDestination != nullptr) {
    if (mDiffMode) {
      mDestination->SetValue(mDestination->GetValue() + Map(v) - Map(mLastSourceValue));
    } else {
      mDestination->SetValue(Map(v));
    }
  }
  mLastSourceValue = v;
}

void CCaptureParamLink::RememberSource() {
  // Diff mode counts increments from the value at enabling, so enabling itself adds nothing.
  if (mSource != nullptr) mLastSourceValue = mSource->GetValue();
}

void CCaptureParamLink::OnDestinationChanging(ICaptureParam*) {
  if (mDestination != nullptr) mDestination->GetInfo().GetChangedEvent().RemoveAllListener(&mDestinationInfoCommand);
}

void CCaptureParamLink::OnDestinationChanged() {
  if (mDestination != nullptr) mDestination->GetInfo().GetChangedEvent().AddListener(&mDestinationInfoCommand);
}

void CCaptureParamLink::OnDestinationInfoChanged() {
  // A new destination range re-maps the source at once; the source's own range is not watched.
  if (!mTriggerOnModify) OnSourceValueChanged();
}

void CCaptureParamLink::SettingChanged() {
  if (!mTriggerOnModify) GuardedTransfer();
}

void CCaptureParamLink::SetResponseFunction(const Math::IFunction* function, bool owned) {
  // A null function would leave Map nothing to call: it stands for the identity.
  if (function == nullptr) {
    function = Math::CIdentityFunction::GetInstance();
    owned = false;
  }
  mResponse.Set(function, owned ? 1 : 0);
  SettingChanged();
}

void CCaptureParamLink::SetResponseCurve(int kind) {
  const Math::IFunction* forward = nullptr;
  const Math::IFunction* inverse = nullptr;
  GetScaleFunctions(kind, forward, inverse);
  mResponse.Set(forward, 0);
  SettingChanged();
}

void CCaptureParamLink::SetNormalized(bool normalized) {
  if (normalized == mNormalized) return;
  mNormalized = normalized;
  SettingChanged();
}

void CCaptureParamLink::SetDiffMode(bool diff) {
  if (diff == mDiffMode) return;
  mDiffMode = diff;
  if (!diff) SettingChanged();
}

void CCaptureParamLink::SetReverse(bool reverse) {
  if (reverse == mReverse) return;
  mReverse = reverse;
  SettingChanged();
  mReverseChangedEvent.Notify();
}

}  // namespace Orvel::DataModel::Objects

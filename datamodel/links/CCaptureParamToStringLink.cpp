#include "datamodel/links/CCaptureParamToStringLink.h"

#include <memory>

namespace Orvel::DataModel::Objects {

CCaptureParamToStringLink::CCaptureParamToStringLink(IConstCaptureParam* source, ICaptureString* destination)
    : TBaseCaptureObjectLink(source, destination) {
  // The base could not run this class's hooks while it was being built: a source given here is watched and its
  // description taken now, before the converter is listened to, so building the link writes nothing.
  if (mSource != nullptr) {
    mSource->GetInfo().GetChangedEvent().AddListener(&mSourceInfoCommand);
    mConverter.SetParamInfo(mSource->GetInfo());
  }
  mConverter.GetChangedEvent().AddListener(&mConverterCommand);
}

CCaptureParamToStringLink::~CCaptureParamToStringLink() {
  mConverter.GetChangedEvent().RemoveAllListener(&mConverterCommand);
  if (mSource != nullptr) mSource->GetInfo().GetChangedEvent().RemoveAllListener(&mSourceInfoCommand);
}

void CCaptureParamToStringLink::Transfer() {
  if (mSource == nullptr || mDestination == nullptr) return;
  char* text = nullptr;
  mConverter.ToText(text, mSource->GetValue());
  const std::unique_ptr<char[]> owned(text);
  mDestination->SetValue(text);
}

void CCaptureParamToStringLink::RefreshConverterInfo() {
  if (mSource != nullptr) {
    mConverter.SetParamInfo(mSource->GetInfo());
  } else {
    mConverter.SetParamInfo(CParamInfo());
  }
}

void CCaptureParamToStringLink::OnConverterChanged() {
  // Unlike a value change, this does not wait for the link to be enabled.
  if (!mTriggerOnModify) GuardedTransfer();
}

void CCaptureParamToStringLink::OnSourceChanging() {
  if (mSource != nullptr) mSource->GetInfo().GetChangedEvent().RemoveAllListener(&mSourceInfoCommand);
  RefreshConverterInfo();
}

void CCaptureParamToStringLink::OnSourceChanged() {
  if (mSource != nullptr) mSource->GetInfo().GetChangedEvent().AddListener(&mSourceInfoCommand);
  RefreshConverterInfo();
}

}  // namespace Orvel::DataModel::Objects

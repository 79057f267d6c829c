#pragma once
// A constant function object seen as a read-only parameter, evaluated on every read.
#include "core/events/CEventProvider.h"
#include "core/ownership/TOwnership.h"
#include "datamodel/objects/CCaptureParam.h"
#include "math/functions/CConstant.h"

namespace Orvel::DataModel::Objects {

class CConstantToCaptureParamAdapter : public virtual IConstCaptureParam {
 public:
  // ownership 1 hands the constant over, 0 borrows it. A null constant is replaced by an owned constant 0.
  CConstantToCaptureParamAdapter(const Math::IConstant* constant, int ownership)
      : mInfo(2, "", "", "", nullptr, 0, 0, 0),
        mConstant(constant != nullptr ? constant : new Math::CConstant(0), constant != nullptr ? ownership : 1) {}
  CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
  CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  double GetValue() const override { return mConstant.Get()->GetValue(); }
  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IConstParamInfo& GetInfo() const override { return mInfo; }
  CParamInfo& GetInfo() { return mInfo; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCaptured; }

 protected:
  CParamInfo mInfo;
  Core::TOwnershipWithClone<const Math::IConstant> mConstant;
  bool mCaptured = false;
  // The adapter never notifies these itself; the object built on it does.
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
};

}  // namespace Orvel::DataModel::Objects

#pragma once
#include "core/ownership/TOwnership.h"
#include "datamodel/controls/IReverse.h"
#include "datamodel/links/TCaptureObjectLink.h"
#include "datamodel/objects/CCaptureParam.h"
#include "math/functions/IFunction.h"

namespace Orvel::DataModel::Objects {

// The one-way link between two parameters: the destination follows the source through a response function,
// optionally through both normalized ranges, mirrored (reverse), or as increments (diff mode).
class CCaptureParamLink : public TCaptureObjectLink<IConstCaptureParam, ICaptureParam>, public virtual IReverse {
 public:
  CCaptureParamLink(IConstCaptureParam* source = nullptr, ICaptureParam* destination = nullptr);
  ~CCaptureParamLink() override;

  // The settings below re-transfer even while the link is disabled or paused (as long as both ends are present
  // and trigger-on-modify is off): stored skins set them after connecting and expect the destination to show the
  // new mapping at once.

  // With owned set, the link deletes the function when it is replaced (by another function) or destroyed.
  void SetResponseFunction(const Math::IFunction* function, bool owned);
  // The forward function of a scale kind (EParamValueCurve), shared and not owned.
  void SetResponseCurve(int kind);
  void SetNormalized(bool normalized);
  bool IsNormalized() const { return mNormalized; }
  // Switching diff mode on writes nothing; switching it off writes the absolute mapping.
  void SetDiffMode(bool diff);
  bool IsDiffMode() const { return mDiffMode; }

  void SetReverse(bool reverse) override;
  bool IsReverse() const override { return mReverse; }
  Core::IEventProvider& GetReverseChangedEvent() const override { return mReverseChangedEvent; }

  // The destination value for a source value. A missing end counts as the range [0, 0].
  double Map(double x) const;

  void Transfer() override;

 protected:
  void RememberSource() override;
  void OnDestinationChanging(ICaptureParam* destination) override;
  void OnDestinationChanged() override;

 private:
  void OnDestinationInfoChanged();
  void SettingChanged();

  Core::TOwnership<const Math::IFunction> mResponse;
  bool mReverse = false;
  mutable Core::CEventProvider mReverseChangedEvent;
  bool mNormalized = false;
  bool mDiffMode = false;
  double mLastSourceValue = 0;
  Core::TCommand<CCaptureParamLink> mDestinationInfoCommand{this, &CCaptureParamLink::OnDestinationInfoChanged};
};

}  // namespace Orvel::DataModel::Objects

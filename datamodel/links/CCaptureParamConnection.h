#pragma once
#include <memory>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/IEnable.h"
#include "datamodel/controls/IReverse.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "datamodel/objects/CCaptureParam.h"
#include "math/functions/IFunction.h"

namespace Orvel::DataModel::Objects {

// Binds two parameters both ways: a change of either is mapped onto the other and an edit gesture on either is
// repeated on the other. Whenever the two must be brought into agreement (enabling, a changed setting) the first
// side is mapped onto the second. With the constraint on, a value one side does not take (clamped) goes back.
class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDisconnectAndPause {
 public:
  // Constraint echoes end here, silently: skins are untrusted, and parameters that never settle (or events that
  // re-enter their listeners) must not recurse without bound.
  static constexpr int kMaxDepth = 64;

  // The first argument becomes the SECOND side and the second argument the first side. Kept so: the first side is
  // the one mapped onto the other on enabling, and existing callers and the skins they serve count on which value
  // wins when the two parameters first meet.
  CCaptureParamConnection(ICaptureParam* second = nullptr, ICaptureParam* first = nullptr);
  ~CCaptureParamConnection() override;
  CCaptureParamConnection(const CCaptureParamConnection&) = delete;
  CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;

  void SetFirst(ICaptureParam* first);
  void SetSecond(ICaptureParam* second);
  ICaptureParam* GetFirst() const { return mFirst; }
  ICaptureParam* GetSecond() const { return mSecond; }

  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChangedEvent; }
  void SetEnabled(bool enable) override;
  // Values are not propagated while paused; captures still are. Resuming disables and re-enables.
  void Pause(bool pause) override;
  // Both sides dropped; captures the connection began are ended; the enabled flag stays.
  void Disconnect() override;

  void SetReverse(bool reverse) override;
  bool IsReverse() const override { return mReverse; }
  Core::IEventProvider& GetReverseChangedEvent() const override { return mReverseChangedEvent; }

  void SetDiffMode(bool diff);
  bool IsDiffMode() const { return mDiffMode; }
  // Stores only.
  void SetConstraint(bool constraint);
  bool IsConstraint() const { return mConstraint; }
  void SetNormalized(bool normalized);
  bool IsNormalized() const { return mNormalized; }
  // The forward and inverse functions of a scale kind (EParamValueCurve), shared.
  void SetResponseCurve(int kind);

  // The value to write to `to` for the value x of `from`. From the second side to the first the mapping is undone
  // in the opposite order (mirror, then the inverse function), so both ways agree.
  double Map(const ICaptureParam& from, const ICaptureParam& to, double x) const;

 protected:
  virtual void OnFirstCaptureBegun();
  virtual void OnFirstValueChanged();
  virtual void OnFirstCaptureEnded();
  virtual void OnSecondCaptureBegun();
  virtual void OnSecondValueChanged();
  virtual void OnSecondCaptureEnded();

 private:
  using Command = Core::TCommand<CCaptureParamConnection>;
  struct Listeners {
    std::unique_ptr<Command> valueChanged;
    std::unique_ptr<Command> captureBegun;
    std::unique_ptr<Command> captureEnded;
  };

  void Propagate(ICaptureParam& from, ICaptureParam& to, double lastFromValue);
  static void Subscribe(ICaptureParam& param, Listeners& listeners);
  static void Unsubscribe(ICaptureParam* param, Listeners& listeners);

  ICaptureParam* mFirst = nullptr;
  ICaptureParam* mSecond = nullptr;
  Listeners mFirstListeners;
  Listeners mSecondListeners;
  bool mEnabled = false;
  const Math::IFunction* mForward;
  const Math::IFunction* mInverse;
  bool mReverse = false;
  mutable Core::CEventProvider mReverseChangedEvent;
  bool mNormalized = false;
  bool mConstraint = false;
  int mDepth = 0;
  bool mDiffMode = false;
  double mLastFirstValue = 0;
  double mLastSecondValue = 0;
  Core::CEventProvider mEnableChangedEvent;
  bool mPaused = false;
  bool mBeganCaptureOnSecond = false;
  bool mBeganCaptureOnFirst = false;
};

}  // namespace Orvel::DataModel::Objects

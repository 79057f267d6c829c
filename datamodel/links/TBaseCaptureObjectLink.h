#pragma once
// A link makes one object (the destination) follow another (the source): every value change of the source is
// transferred to the destination, and every edit gesture on the source is repeated on the destination.
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/IEnable.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "datamodel/links/LinkTransferScope.h"

namespace Orvel::DataModel {

// S is a read-only capture-object interface, D a writable one. Neither end is owned. A new link is disabled;
// Enable (SetEnabled) starts it. Derived links fill in Transfer and the hooks.
template <class S, class D>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
 public:
  TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
  TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

  ~TBaseCaptureObjectLink() override {
    // Only this class's hooks are in force here; derived links have removed their own subscriptions.
    OnDestinationChanging(nullptr);
    mDestination = nullptr;
    OnDestinationChanged();
    SetSource(nullptr);
    mEnabled = false;
  }

  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChangedEvent; }

  // Notifies enable-changed only on a real change.
  void SetEnabled(bool enable) override {
    if (enable == mEnabled) return;
    SetEnabledState(enable);
    mEnableChangedEvent.Notify();
  }

  // Resuming restarts the link: a capture it holds is ended, one is begun if the source is captured now, and the
  // destination is brought up to date (unless trigger-on-modify). Pausing leaves an open capture open.
  void Pause(bool pause) override {
    if (pause == mPaused) return;
    mPaused = pause;
    if (!pause && mEnabled) {
      SetEnabledState(false);
      SetEnabledState(true);
    }
  }

  // The destination goes first, so a capture the link began on it is not ended here; the enabled flag stays.
  void Disconnect() override {
    OnDestinationChanging(nullptr);
    mDestination = nullptr;
    OnDestinationChanged();
    SetSource(nullptr);
  }

  // Writes the destination from the source now.
  virtual void Transfer() = 0;

  // Replacing the source of an enabled link disables and re-enables it (two enable-changed notifications).
  void SetSource(S* source) {
    const bool enabled = mEnabled;
    SetEnabled(false);
    if (mSource != nullptr) {
      mSource->GetValueChangedEvent().RemoveAllListener(&mValueChangedCommand);
      mSource->GetCaptureBegunEvent().RemoveAllListener(&mCaptureBegunCommand);
      mSource->GetCaptureEndedEvent().RemoveAllListener(&mCaptureEndedCommand);
    }
    OnSourceChanging();
    mSource = source;
    if (mSource != nullptr) {
      mSource->GetValueChangedEvent().AddListener(&mValueChangedCommand);
      mSource->GetCaptureBegunEvent().AddListener(&mCaptureBegunCommand);
      mSource->GetCaptureEndedEvent().AddListener(&mCaptureEndedCommand);
    }
    OnSourceChanged();
    SetEnabled(enabled);
  }

  // Captures on the old or the new destination are left as they are.
  void SetDestination(D* destination) {
    OnDestinationChanging(destination);
    mDestination = destination;
    OnDestinationChanged();
    if (!mTriggerOnModify && mDestination != nullptr) OnSourceValueChanged();
  }

  S* GetSource() const { return mSource; }
  D* GetDestination() const { return mDestination; }

  // With trigger-on-modify the link transfers only because the source notified a change: not on enabling, not
  // when the destination is set, not when a setting changes. Set by the creator; storing it transfers nothing.
  void SetTriggerOnModify(bool on) { mTriggerOnModify = on; }
  bool IsTriggerOnModify() const { return mTriggerOnModify; }

 protected:
  // Both ends may be null. During construction the link is disabled and only this class's hooks run, so nothing
  // is transferred.
  TBaseCaptureObjectLink(S* source, D* destination) {
    SetSource(source);
    OnDestinationChanging(destination);
    mDestination = destination;
    OnDestinationChanged();
  }

  void SetEnabledState(bool enable) {
    if (mSource == nullptr) {
      mEnabled = enable;
      return;
    }
    if (!enable) {
      mEnabled = false;
      if (mBeganCapture) {
        mBeganCapture = false;
        if (mDestination != nullptr) mDestination->EndCapture();
      }
      OnLinkDisabled();
      return;
    }
    if (mEnabled) return;
    mEnabled = true;
    if (mSource->IsCaptured()) OnSourceCaptureBegun();
    RememberSource();
    if (!mTriggerOnModify) OnSourceValueChanged();
  }

  // Every transfer the link starts itself goes through here. Skins are untrusted: links that feed each other in a
  // circle (or an object whose events re-enter their listeners) would otherwise recurse until the stack overflows,
  // so a transfer never starts from inside this link's own transfer (and stays within CLinkTransferScope's bounds).
  void GuardedTransfer() {
    if (mInTransfer) return;
    const CLinkTransferScope scope;
    if (!scope.IsAllowed()) return;
    mInTransfer = true;
    Transfer();
    mInTransfer = false;
  }

  virtual void RememberSource() {}
  virtual void OnLinkDisabled() {}
  virtual void OnSourceChanging() {}
  virtual void OnSourceChanged() {}
  virtual void OnDestinationChanging(D* /*destination*/) {}
  virtual void OnDestinationChanged() {}

  virtual void OnSourceCaptureBegun() {
    if (mPaused || !mEnabled || mDestination == nullptr) return;
    mBeganCapture = true;
    mDestination->BeginCapture();
  }
  virtual void OnSourceValueChanged() {
    if (!mPaused && mEnabled) GuardedTransfer();
  }
  virtual void OnSourceCaptureEnded() {
    if (mPaused || !mEnabled || mDestination == nullptr) return;
    mBeganCapture = false;
    mDestination->EndCapture();
  }

  bool IsPausedState() const { return mPaused; }
  // Whether the link holds a capture it began on the destination.
  bool HasBeganCapture() const { return mBeganCapture; }
  void SetBeganCapture(bool began) { mBeganCapture = began; }

  S* mSource = nullptr;
  D* mDestination = nullptr;
  bool mTriggerOnModify = false;

 private:
  using Command = Core::TCommand<TBaseCaptureObjectLink>;

  bool mBeganCapture = false;
  Command mValueChangedCommand{this, &TBaseCaptureObjectLink::OnSourceValueChanged};
  Command mCaptureBegunCommand{this, &TBaseCaptureObjectLink::OnSourceCaptureBegun};
  Command mCaptureEndedCommand{this, &TBaseCaptureObjectLink::OnSourceCaptureEnded};
  bool mEnabled = false;
  bool mPaused = false;
  bool mInTransfer = false;
  Core::CEventProvider mEnableChangedEvent;
};

}  // namespace Orvel::DataModel

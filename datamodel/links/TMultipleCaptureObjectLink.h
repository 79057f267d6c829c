#pragma once
// A multiple link combines the values of several sources into one value and writes it to every target. An edit
// gesture that begins or ends on any source begins or ends one on the targets.
#include <memory>
#include <vector>

#include "core/commands/TArgCommandWrapper.h"
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/IEnable.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "datamodel/links/LinkTransferScope.h"

namespace Orvel::DataModel {

// S is a read-only capture-object interface, D the writable one of the same kind. Sources and targets are never
// owned. An object may stand in both lists; its own change then neither captures nor (normally) writes it.
template <class S, class D>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
 public:
  TMultipleCaptureObjectLink() = default;
  TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
  TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;
  ~TMultipleCaptureObjectLink() override {
    mEnabled = false;
    DropAll();
  }

  // Null is ignored. Adding to an enabled link transfers at once (unless trigger-on-modify or paused).
  void AddSource(S* source) {
    if (source == nullptr) return;
    auto item = std::make_unique<CItem>(this, source);
    source->GetCaptureBegunEvent().AddListener(&item->captureBegun);
    source->GetCaptureEndedEvent().AddListener(&item->captureEnded);
    source->GetValueChangedEvent().AddListener(&item->valueChanged);
    mSources.push_back(std::move(item));
    OnSourceAdded();
    if (mEnabled && !mTriggerOnModify && !mPaused) GuardedTransfer(source);
  }

  void AddTarget(D* target) {
    if (target == nullptr) return;
    mTargets.push_back(target);
    if (mEnabled && !mTriggerOnModify && !mPaused) GuardedTransfer(nullptr);
  }

  int GetSourceCount() const { return static_cast<int>(mSources.size()); }
  // Set by any source's begun gesture and cleared by any source's ended one, while the link relays gestures.
  bool AreSourcesCaptured() const { return mSourcesCaptured; }
  int GetTargetCount() const { return static_cast<int>(mTargets.size()); }

  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChangedEvent; }

  // Enabling begins a gesture on the targets when a source is captured, and transfers (unless trigger-on-modify or
  // paused). Disabling only clears the flag: gestures begun on targets stay open.
  void SetEnabled(bool enable) override {
    const bool was = mEnabled;
    if (enable) {
      if (mEnabled) return;
      mEnabled = true;
      if (!mPaused && !mInCaptureBegin && AnySourceCaptured()) {
        mInCaptureBegin = true;
        for (size_t i = 0; i < mTargets.size(); ++i)
          if (!mTargets[i]->IsCaptured()) mTargets[i]->BeginCapture();
        mInCaptureBegin = false;
      }
      if (!mTriggerOnModify && !mPaused) GuardedTransfer(nullptr);
    }
    mEnabled = enable;
    if (enable != was) mEnableChangedEvent.Notify();
  }

  void Pause(bool pause) override {
    if (pause == mPaused) return;
    mPaused = pause;
    if (!pause && mEnabled) {
      SetEnabled(false);
      SetEnabled(true);
    }
  }

  // Empties both lists; the enabled flag stays and target gestures are not ended.
  void Disconnect() override {
    DropAll();
    OnDisconnected();
  }

  // Combines the sources and writes the targets; source is the one whose change caused it, or null.
  virtual void Transfer(S* source) = 0;

  // With trigger-on-modify the link transfers only because a source notified a change. Stores only.
  void SetTriggerOnModify(bool on) { mTriggerOnModify = on; }
  bool IsTriggerOnModify() const { return mTriggerOnModify; }

 protected:
  struct CItem {
    using Command = Core::TArgCommand<TMultipleCaptureObjectLink, S*>;
    CItem(TMultipleCaptureObjectLink* link, S* s)
        : source(s),
          captureBegun(Command(link, &TMultipleCaptureObjectLink::OnSourceCaptureBegun), s),
          captureEnded(Command(link, &TMultipleCaptureObjectLink::OnSourceCaptureEnded), s),
          valueChanged(Command(link, &TMultipleCaptureObjectLink::OnSourceValueChanged), s) {}
    S* source;
    Core::TArgCommandWrapper<Command> captureBegun;
    Core::TArgCommandWrapper<Command> captureEnded;
    Core::TArgCommandWrapper<Command> valueChanged;
  };

  virtual void OnSourceAdded() {}
  virtual void OnDisconnected() {}

  // Every transfer goes through here. Skins are untrusted: a target that is also a source, or a circle through other
  // links, notifies while the transfer still runs, so a transfer never starts from inside this link's own transfer
  // (and stays within the bounds of CLinkTransferScope).
  void GuardedTransfer(S* source) {
    if (mInTransfer) return;
    const CLinkTransferScope scope;
    if (!scope.IsAllowed()) return;
    mInTransfer = true;
    Transfer(source);
    mInTransfer = false;
  }

  // Settings re-transfer while enabled, also while paused, unless trigger-on-modify.
  void SettingChanged() {
    if (mEnabled && !mTriggerOnModify) GuardedTransfer(nullptr);
  }

  // A target is the source when its read-only side is the same object.
  static bool IsSame(D* target, const S* source) {
    return source != nullptr && static_cast<const S*>(target) == source;
  }

  std::vector<std::unique_ptr<CItem>> mSources;
  std::vector<D*> mTargets;
  bool mTriggerOnModify = false;

 private:
  bool AnySourceCaptured() const {
    for (const auto& item : mSources)
      if (item->source->IsCaptured()) return true;
    return false;
  }

  void DropAll() {
    mTargets.clear();
    std::vector<std::unique_ptr<CItem>> items;
    items.swap(mSources);
    for (auto& item : items) {
      item->source->GetCaptureBegunEvent().RemoveAllListener(&item->captureBegun);
      item->source->GetCaptureEndedEvent().RemoveAllListener(&item->captureEnded);
      item->source->GetValueChangedEvent().RemoveAllListener(&item->valueChanged);
    }
  }

  void OnSourceValueChanged(S* source) {
    if (!mPaused && mEnabled) GuardedTransfer(source);
  }

  void OnSourceCaptureBegun(S* source) {
    if (mPaused || !mEnabled) return;
    mSourcesCaptured = true;
    if (mInCaptureBegin) return;
    mInCaptureBegin = true;
    for (size_t i = 0; i < mTargets.size(); ++i)
      if (!IsSame(mTargets[i], source) && !mTargets[i]->IsCaptured()) mTargets[i]->BeginCapture();
    mInCaptureBegin = false;
  }

  // The first source whose gesture ends ends the targets', even when another source is still captured.
  void OnSourceCaptureEnded(S* source) {
    if (mPaused || !mEnabled) return;
    mSourcesCaptured = false;
    if (mInCaptureEnd) return;
    mInCaptureEnd = true;
    for (size_t i = 0; i < mTargets.size(); ++i)
      if (!IsSame(mTargets[i], source) && mTargets[i]->IsCaptured()) mTargets[i]->EndCapture();
    mInCaptureEnd = false;
  }

  bool mEnabled = false;
  bool mPaused = false;
  bool mInTransfer = false;
  bool mInCaptureBegin = false;
  bool mInCaptureEnd = false;
  bool mSourcesCaptured = false;
  Core::CEventProvider mEnableChangedEvent;
};

}  // namespace Orvel::DataModel

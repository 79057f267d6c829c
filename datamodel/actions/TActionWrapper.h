#pragma once
// Actions that run a member function of an owner object, for exposing an owner's commands to skins and menus.
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/TAsyncCommand.h"
#include "datamodel/actions/CAction.h"

namespace Orvel::DataModel::Objects {

// A synchronous action. Its enabled state comes from the owner's getter when there is one, else from a cache that
// SetEnabled writes; the owner's own enable-changed event, when given, is relayed to the action's event.
template <class T>
class TActionWrapper : public virtual IAction {
 public:
  using ExecuteMember = void (T::*)();
  using EnabledGetter = bool (T::*)() const;
  using EventGetter = Core::IEventProvider& (T::*)();
  using EnabledSetter = void (T::*)(bool);

  TActionWrapper(T* owner, ExecuteMember execute, EnabledGetter enabledGetter = nullptr,
                 EventGetter eventGetter = nullptr, EnabledSetter enabledSetter = nullptr)
      : mExecute(owner, execute),
        mOwner(owner),
        mEnabledGetter(enabledGetter),
        mEnabledSetter(enabledSetter),
        mEventGetter(eventGetter),
        mRelay(this, &TActionWrapper::RelayEnableChanged) {
    if (mEventGetter != nullptr) (mOwner->*mEventGetter)().AddListener(&mRelay);
  }
  TActionWrapper(const TActionWrapper&) = delete;
  TActionWrapper& operator=(const TActionWrapper&) = delete;
  // The owner must still exist: the relay leaves its event.
  ~TActionWrapper() override {
    if (mEventGetter != nullptr) (mOwner->*mEventGetter)().RemoveAllListener(&mRelay);
  }

  // Asks the getter each time and caches its answer.
  bool IsEnabled() const override {
    if (mEnabledGetter != nullptr) mEnabled = (mOwner->*mEnabledGetter)();
    return mEnabled;
  }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChangedEvent; }
  const IConstActionInfo& GetInfo() const override { return mInfo; }
  // Writable for the owner, which names the action.
  CActionInfo& GetInfo() { return mInfo; }

  void SetEnabled(bool enabled) override {
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    if (mEnabledSetter != nullptr) {
      (mOwner->*mEnabledSetter)(enabled);
      // The owner's own event, relayed, announces the change.
      if (mEventGetter != nullptr) return;
    }
    mEnableChangedEvent.Notify();
  }
  // Runs at once, enabled or not: callers that offer the action filter on IsEnabled.
  void Execute() override { mExecute.Execute(); }

 private:
  void RelayEnableChanged() { mEnableChangedEvent.Notify(); }

  CActionInfo mInfo;
  Core::TCommand<T> mExecute;
  T* mOwner;
  EnabledGetter mEnabledGetter;
  EnabledSetter mEnabledSetter;
  EventGetter mEventGetter;
  Core::CEventProvider mEnableChangedEvent;
  Core::TCommand<TActionWrapper> mRelay;
  mutable bool mEnabled = true;
};

// A read-only action whose execution is posted to a thread invoker and runs later on its thread, in posting
// order. Enabled when the owner's getter says so, or always without one.
template <class T>
class TConstAsyncActionWrapper : public virtual IConstAction {
 public:
  using ExecuteMember = void (T::*)();
  using EnabledGetter = bool (T::*)() const;
  using EventGetter = Core::IEventProvider& (T::*)();

  TConstAsyncActionWrapper(System::IThreadInvoker* invoker, T* owner, ExecuteMember execute,
                           EnabledGetter enabledGetter = nullptr, EventGetter eventGetter = nullptr)
      : mCommand(invoker, owner, execute),
        mOwner(owner),
        mEnabledGetter(enabledGetter),
        mEventGetter(eventGetter),
        mRelay(this, &TConstAsyncActionWrapper::RelayEnableChanged) {
    if (mEventGetter != nullptr) (mOwner->*mEventGetter)().AddListener(&mRelay);
  }
  TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
  TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;
  // The owner must still exist, and the invoker must hold no post of this action any more.
  ~TConstAsyncActionWrapper() override {
    if (mEventGetter != nullptr) (mOwner->*mEventGetter)().RemoveAllListener(&mRelay);
  }

  bool IsEnabled() const override { return mEnabledGetter == nullptr || (mOwner->*mEnabledGetter)(); }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChangedEvent; }
  const IConstActionInfo& GetInfo() const override { return mInfo; }
  CActionInfo& GetInfo() { return mInfo; }

  // Posts and returns at once, enabled or not; dropped when the invoker has no thread.
  void Execute() override { mCommand.Execute(); }

 private:
  void RelayEnableChanged() { mEnableChangedEvent.Notify(); }

  CActionInfo mInfo;
  System::TAsyncCommand<T> mCommand;
  T* mOwner;
  EnabledGetter mEnabledGetter;
  EventGetter mEventGetter;
  Core::CEventProvider mEnableChangedEvent;
  Core::TCommand<TConstAsyncActionWrapper> mRelay;
};

}  // namespace Orvel::DataModel::Objects

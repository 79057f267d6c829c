/*
 * Checks actions that bind an owner's member functions, both the direct kind that calls at once
 * and the kind that posts the call to a run loop. A recording owner logs which members ran,
 * listener objects count enable events, and a fake history supplies the undo and redo states. A
 * posted call goes through an invoker bound to a loop, so its effect shows only after Pump.
 * Wrappers that are given an owner's event listen to it, so the tests create them after the owner
 * and destroy them before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/CEventProvider.h"
#include "core/undo/IHistoryManager.h"
#include "datamodel/actions/TActionWrapper.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"

namespace {

using Orvel::Core::CEventProvider;
using Orvel::Core::IEventProvider;
using Orvel::DataModel::Objects::TActionWrapper;
using Orvel::DataModel::Objects::TConstAsyncActionWrapper;

// An owner with every member an action can bind; it records what was called.
class ActionWrapperTestOwner {
 public:
  virtual ~ActionWrapperTestOwner() = default;
  virtual void RunA() { log += 'A'; }
  void RunB() { log += 'B'; }
  bool GetEnabled() const { return enabled; }
  // Stores the state before notifying, so a listener that asks GetEnabled gets the new value. The
  // call count shows whether an action reached the setter at all.
  void SetEnabledFromAction(bool state) {
    ++setterCalls;
    enabled = state;
    if (notifyOwnEvent) enableChanged.Notify();
  }
  IEventProvider& GetEnableChanged() { return enableChanged; }

  std::string log;
  bool enabled = true;
  bool notifyOwnEvent = true;
  int setterCalls = 0;
  CEventProvider enableChanged;
};

// The override must run when the action is bound to the base's virtual member.
class ActionWrapperTestDerivedOwner : public ActionWrapperTestOwner {
 public:
  void RunA() override { log += 'a'; }
};

// Counts how often an event fires while this object lives. It registers itself in the constructor
// and leaves in the destructor, so the event must not be null and must outlive it; declare it
// after the action whose event it watches.
class ActionWrapperTestCounter : public Orvel::Core::ICommand {
 public:
  explicit ActionWrapperTestCounter(IEventProvider* event) : mEvent(event) { mEvent->AddListener(this); }
  ~ActionWrapperTestCounter() override { mEvent->RemoveAllListener(this); }
  // A copy would not be registered on the event, and its count would stand still.
  ActionWrapperTestCounter(const ActionWrapperTestCounter&) = delete;
  ActionWrapperTestCounter& operator=(const ActionWrapperTestCounter&) = delete;
  void Execute() override { ++count; }
  int count = 0;

 private:
  IEventProvider* mEvent;
};

// A history whose can-undo and can-redo states the test switches.
class ActionWrapperTestHistory : public Orvel::Serialization::IHistoryManager {
 public:
  bool CanRedo() const override { return canRedo; }
  bool CanUndo() const override { return canUndo; }
  // Redo and Undo only log a letter. They leave the two flags alone, so the test alone decides
  // when a state changes.
  void Redo() override { log += 'R'; }
  void Undo() override { log += 'U'; }
  void Store() override {}
  void UpdateCurrent() override {}
  void Clear() override {}
  IEventProvider& GetCanRedoChangedEvent() override { return canRedoChanged; }
  IEventProvider& GetCanUndoChangedEvent() override { return canUndoChanged; }
  IEventProvider& GetHistoryChangedEvent() override { return historyChanged; }

  bool canUndo = false;
  bool canRedo = false;
  std::string log;
  CEventProvider canUndoChanged, canRedoChanged, historyChanged;
};

using Owner = ActionWrapperTestOwner;
using Action = TActionWrapper<Owner>;

TEST(ActionWrapper, SetEnabledCallsTheSetterAndNotifiesOnlyOnAChange) {
  struct Case {
    const char* name;
    bool withSetter;
    bool withEventGetter;
    bool newState;
    int setterCalls;
    int actionEvents;
  };
  // A new action counts as enabled, so setting true is no change and must neither call the setter
  // nor notify. Setting false gives exactly one event, whichever members are bound.
  const Case cases[] = {
      {"plain, same state", false, false, true, 0, 0},
      {"plain, change", false, false, false, 0, 1},
      {"setter, same state", true, false, true, 0, 0},
      {"setter, change", true, false, false, 1, 1},
      {"setter and owner event, same state", true, true, true, 0, 0},
      // The owner's own event, relayed, is the only notification.
      {"setter and owner event, change", true, true, false, 1, 1},
      {"owner event without setter, change", false, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owner owner;
    // No enabled getter is bound, so IsEnabled below answers from the state the action keeps
    // itself.
    Action action(&owner, &Owner::RunB, nullptr, c.withEventGetter ? &Owner::GetEnableChanged : nullptr,
                  c.withSetter ? &Owner::SetEnabledFromAction : nullptr);
    ActionWrapperTestCounter events(action.GetEnableChangedEvent());
    action.SetEnabled(c.newState);
    EXPECT_EQ(owner.setterCalls, c.setterCalls);
    EXPECT_EQ(events.count, c.actionEvents);
    EXPECT_EQ(action.IsEnabled(), c.newState);
  }
}

TEST(ActionWrapper, GetterBeatsTheCacheAndOverwritesIt) {
  Owner owner;
  Action action(&owner, &Owner::RunB, &Owner::GetEnabled);
  ActionWrapperTestCounter events(action.GetEnableChangedEvent());
  // The kept state goes from true to false, which gives the one event. No setter is bound, so
  // owner.enabled stays true and the getter contradicts the action on the next line.
  action.SetEnabled(false);
  EXPECT_EQ(events.count, 1);
  EXPECT_TRUE(action.IsEnabled());  // the getter's answer, now cached
  action.SetEnabled(true);          // equals the refreshed cache
  EXPECT_EQ(events.count, 1);
  // Changed behind the action's back; the next IsEnabled sees it because it asks the getter again.
  owner.enabled = false;
  EXPECT_FALSE(action.IsEnabled());
}

// Execute does not look at the enabled state, so whoever offers the action has to check IsEnabled
// first. This holds for direct and posted actions alike.
TEST(ActionWrapper, DisabledActionsStillRunTheirMember) {
  Owner owner;
  Action action(&owner, &Owner::RunB);
  action.SetEnabled(false);
  action.Execute();
  EXPECT_EQ(owner.log, "B");

  Orvel::GUI::CRunLoop loop;
  Orvel::GUI::CRunLoopThreadInvoker invoker(&loop);
  owner.enabled = false;
  TConstAsyncActionWrapper<Owner> posted(&invoker, &owner, &Owner::RunB, &Owner::GetEnabled);
  EXPECT_FALSE(posted.IsEnabled());
  posted.Execute();
  loop.Pump();
  EXPECT_EQ(owner.log, "BB");
}

TEST(ActionWrapper, VirtualMembersRunTheOverride) {
  // A pointer to a virtual member is resolved through the object, so &Owner::RunA reaches the
  // derived version and logs 'a' instead of 'A'.
  ActionWrapperTestDerivedOwner owner;
  Action action(&owner, &Owner::RunA);
  action.Execute();
  EXPECT_EQ(owner.log, "a");
}

TEST(AsyncActionWrapper, ExecutionsArePostedAndRunLaterInOrder) {
  Orvel::GUI::CRunLoop loop;
  Orvel::GUI::CRunLoopThreadInvoker invoker(&loop);
  ActionWrapperTestDerivedOwner owner;
  TConstAsyncActionWrapper<Owner> a(&invoker, &owner, &Owner::RunA);
  TConstAsyncActionWrapper<Owner> b(&invoker, &owner, &Owner::RunB);
  // With no getter bound, the action reports itself enabled.
  EXPECT_TRUE(a.IsEnabled());
  a.Execute();
  b.Execute();
  a.Execute();
  // Nothing has run yet: the three calls wait in the invoker until the loop is pumped, and then
  // run in the order they were posted across both actions.
  EXPECT_EQ(owner.log, "");
  EXPECT_EQ(invoker.GetPendingCount(), 3);
  loop.Pump();
  EXPECT_EQ(owner.log, "aBa");
}

TEST(AsyncActionWrapper, WithoutABoundThreadThePostIsDropped) {
  Orvel::GUI::CRunLoop loop;
  // Has no loop at first. A call posted in this state is lost and not kept for later, so binding
  // the loop afterwards runs nothing.
  Orvel::GUI::CRunLoopThreadInvoker invoker;
  Owner owner;
  TConstAsyncActionWrapper<Owner> action(&invoker, &owner, &Owner::RunB);
  action.Execute();
  invoker.SetThread(&loop);
  loop.Pump();
  EXPECT_EQ(owner.log, "");
  EXPECT_EQ(invoker.GetPendingCount(), 0);

  // A null invoker is accepted as well: Execute does nothing and does not fall back to a direct
  // call.
  Orvel::System::TAsyncCommand<Owner> noInvoker(nullptr, &owner, &Owner::RunB);
  noInvoker.Execute();
  EXPECT_EQ(owner.log, "");
}

TEST(AsyncActionWrapper, UndoAndRedoFollowTheHistory) {
  Orvel::GUI::CRunLoop loop;
  Orvel::GUI::CRunLoopThreadInvoker invoker(&loop);
  using History = Orvel::Serialization::IHistoryManager;
  ActionWrapperTestHistory history;
  {
    // The member pointers come from the interface, so the calls reach the test's history through
    // its overrides. The counters below are declared later and so leave the wrappers' events
    // before the wrappers go.
    TConstAsyncActionWrapper<History> undo(&invoker, &history, &History::Undo, &History::CanUndo,
                                           &History::GetCanUndoChangedEvent);
    TConstAsyncActionWrapper<History> redo(&invoker, &history, &History::Redo, &History::CanRedo,
                                           &History::GetCanRedoChangedEvent);
    ActionWrapperTestCounter undoEvents(undo.GetEnableChangedEvent());
    ActionWrapperTestCounter redoEvents(redo.GetEnableChangedEvent());
    EXPECT_FALSE(undo.IsEnabled());
    // The flag changes before the event fires, so a listener asking IsEnabled would get the new
    // answer. Only the undo action relays this event; the redo counter stays at 0.
    history.canUndo = true;
    history.canUndoChanged.Notify();
    EXPECT_EQ(undoEvents.count, 1);
    EXPECT_EQ(redoEvents.count, 0);
    EXPECT_TRUE(undo.IsEnabled());
    EXPECT_FALSE(redo.IsEnabled());
    // Redo is still disabled here and runs all the same, which is why the log ends as "UR".
    undo.Execute();
    redo.Execute();
    loop.Pump();
    EXPECT_EQ(history.log, "UR");
  }
  // Destroyed wrappers leave no relay behind on the owner's events.
  EXPECT_EQ(history.canUndoChanged.GetListenerCount(), 0);
  EXPECT_EQ(history.canRedoChanged.GetListenerCount(), 0);
  // Firing after the wrappers are gone would call into destroyed objects if a relay were still
  // registered.
  history.canUndoChanged.Notify();
  history.canRedoChanged.Notify();
}

TEST(ActionWrapper, DestructionRemovesTheRelayFromTheOwnersEvent) {
  Owner owner;
  {
    // Binding the event getter is what adds the single listener to the owner's event, and the end
    // of this scope must take it away again.
    Action action(&owner, &Owner::RunB, nullptr, &Owner::GetEnableChanged, &Owner::SetEnabledFromAction);
    EXPECT_EQ(owner.enableChanged.GetListenerCount(), 1);
  }
  EXPECT_EQ(owner.enableChanged.GetListenerCount(), 0);
  owner.enableChanged.Notify();
}

}  // namespace

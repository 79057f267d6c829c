/*
 * Checks how event providers walk their listeners while those listeners change the subscriptions.
 * Each probe appends its mark to a shared trace and then runs an optional action that may add,
 * remove or delete listeners or notify again, so the trace string shows the exact order of calls.
 * The tests cover duplicates, nested walks, a disabled provider and deletion on removal. The last
 * test applies the same rules to a provider that passes an argument.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/events/CEventProvider.h"
#include "core/events/TArgEventProvider.h"

namespace {

using Orvel::Core::CEventProvider;
using Orvel::Core::ICommand;

// A listener that records its name in a shared trace and runs an optional action.
class CProbe : public ICommand {
 public:
  CProbe(std::string* trace, char name) : mTrace(trace), mName(name) {}
  void Execute() override {
    *mTrace += mName;
    // The action runs after the name is recorded, so marks made by a nested Notify come after this
    // one.
    if (action) action();
  }
  std::function<void()> action;

 private:
  std::string* mTrace;
  char mName;
};

struct EventFixture : ::testing::Test {
  std::string trace;
  CEventProvider provider;
  CProbe a{&trace, 'a'}, b{&trace, 'b'}, c{&trace, 'c'}, d{&trace, 'd'};

  void Subscribe(std::initializer_list<CProbe*> probes) {
    for (CProbe* probe : probes) provider.AddListener(probe);
  }
  std::string Fire() {
    // The trace is cleared here and not in Notify, so nested calls made straight on the provider
    // add to the same string.
    trace.clear();
    provider.Notify();
    return trace;
  }
};

TEST_F(EventFixture, OrderDuplicatesAndRemoval) {
  Subscribe({&a, &b, &c, &b});
  EXPECT_EQ(Fire(), "abcb");
  // RemoveListener takes the pointer by reference and nulls it when it deletes, so a variable of
  // the interface type is needed. Without deletion the pointer stays as it was.
  ICommand* listener = &b;
  provider.RemoveListener(listener, false);  // only the first subscription
  EXPECT_EQ(listener, &b);
  EXPECT_EQ(Fire(), "acb");
  provider.AddListener(&b);
  provider.RemoveAllListener(&b);
  EXPECT_EQ(Fire(), "ac");
  provider.RemoveAllListener(&d);  // not subscribed: nothing
  EXPECT_EQ(Fire(), "ac");
}

TEST_F(EventFixture, ListenerRemovingItselfOrTheNext) {
  Subscribe({&a, &b, &c, &d});
  // Both the running node and the one after it disappear during the call. The walk must go on to d
  // without calling c: "abd".
  b.action = [&] {
    provider.RemoveAllListener(&b);
    provider.RemoveAllListener(&c);
  };
  EXPECT_EQ(Fire(), "abd");
  EXPECT_EQ(Fire(), "ad");
}

TEST_F(EventFixture, ListenerRemovingItselfThroughRemoveListener) {
  Subscribe({&a, &b, &c});
  b.action = [&] {
    ICommand* self = &b;
    provider.RemoveListener(self, false);
  };
  EXPECT_EQ(Fire(), "abc");
  EXPECT_EQ(Fire(), "ac");
}

TEST_F(EventFixture, NestedNotifySkipsRunningListenersAndEndsTheOuterWalk) {
  Subscribe({&a, &b, &c});
  bool nest = true;
  b.action = [&] {
    if (nest) {
      nest = false;
      provider.Notify();
    }
  };
  // Outer: a, b -> nested: a (b skipped) c; the outer walk then stops.
  EXPECT_EQ(Fire(), "abac");
  // The running marks must be gone once both walks have ended, or b would be skipped here too.
  EXPECT_EQ(Fire(), "abc");
}

TEST_F(EventFixture, RemovalInsideANestedWalkOfTheOuterRunningListener) {
  Subscribe({&a, &b, &c});
  bool nest = true;
  b.action = [&] {
    if (!nest) return;
    nest = false;
    // Outer walk: a, then b. The nested walk calls a, skips the running b and calls c, which
    // removes b while b's Execute is still on the stack. The outer walk then ends, giving "abac".
    c.action = [&] { provider.RemoveAllListener(&b); };  // removes the node the outer walk is running
    provider.Notify();
  };
  EXPECT_EQ(Fire(), "abac");
  c.action = nullptr;
  EXPECT_EQ(Fire(), "ac");
}

TEST_F(EventFixture, ListenersAddedDuringAWalk) {
  Subscribe({&a, &b});
  a.action = [&] {
    provider.AddListener(&c);  // added while not the last: reached now
    a.action = nullptr;
  };
  EXPECT_EQ(Fire(), "abc");

  c.action = [&] {
    provider.AddListener(&d);  // added by the last listener: reached next time
    c.action = nullptr;
  };
  EXPECT_EQ(Fire(), "abc");
  EXPECT_EQ(Fire(), "abcd");
}

TEST_F(EventFixture, DisabledProviderCountsAndReplaysNothing) {
  Subscribe({&a});
  provider.SetEnabled(false);
  EXPECT_EQ(Fire(), "");
  EXPECT_EQ(Fire(), "");
  EXPECT_EQ(provider.GetMissedCount(), 2);
  // Disabling again must not reset the two missed notifications.
  provider.SetEnabled(false);
  EXPECT_EQ(provider.GetMissedCount(), 2);
  // Enabling clears the missed count and does not replay: the trace is still empty from the last
  // Fire.
  provider.SetEnabled(true);
  EXPECT_EQ(provider.GetMissedCount(), 0);
  EXPECT_EQ(trace, "");
  EXPECT_EQ(Fire(), "a");
}

struct CCounted : ICommand {
  explicit CCounted(int* deaths) : deaths(deaths) {}
  ~CCounted() override { ++*deaths; }
  void Execute() override {}
  int* deaths;
};

TEST_F(EventFixture, RemoveListenerWithDelete) {
  ICommand* none = nullptr;
  provider.RemoveListener(none, true);
  EXPECT_EQ(none, nullptr);

  int deaths = 0;
  ICommand* unsubscribed = new CCounted(&deaths);
  // Deletion does not depend on a subscription: the command is destroyed and the pointer nulled
  // although the provider never knew it.
  provider.RemoveListener(unsubscribed, true);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(unsubscribed, nullptr);

  ICommand* subscribed = new CCounted(&deaths);
  provider.AddListener(subscribed);
  provider.RemoveListener(subscribed, true);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(provider.GetListenerCount(), 0);

  // A deleted command must not stay behind through a second subscription.
  ICommand* twice = new CCounted(&deaths);
  provider.AddListener(&a);
  provider.AddListener(twice);
  provider.AddListener(twice);
  // Both subscriptions must go before the object is deleted, or the next walk would call a
  // destroyed command.
  provider.RemoveListener(twice, true);
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(Fire(), "a");
}

TEST_F(EventFixture, ListenerDeletingItselfDuringTheWalk) {
  int deaths = 0;
  struct CSelfDeleting : ICommand {
    CSelfDeleting(CEventProvider* provider, int* deaths) : provider(provider), deaths(deaths) {}
    ~CSelfDeleting() override { ++*deaths; }
    void Execute() override {
      ICommand* self = this;
      // This deletes the running object, so nothing after it may touch a member. The pointer that
      // gets nulled is the local one.
      provider->RemoveListener(self, true);
    }
    CEventProvider* provider;
    int* deaths;
  };
  provider.AddListener(&a);
  provider.AddListener(new CSelfDeleting(&provider, &deaths));
  provider.AddListener(&b);
  // The self-deleting listener writes no mark. Reaching b shows that the walk continues after the
  // current listener was destroyed.
  EXPECT_EQ(Fire(), "ab");
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Fire(), "ab");
}

TEST_F(EventFixture, CallbackHelperRemovesEverySubscriptionOfItsCommand) {
  provider.AddListener(&a);
  {
    // The helper subscribes b when built and, when destroyed, removes all of b's subscriptions,
    // including the one added by hand below.
    Orvel::CoreUtilities::CCallbackHelper helper(&provider, &b);
    provider.AddListener(&b);  // a duplicate made by someone else
    EXPECT_EQ(Fire(), "abb");
  }
  EXPECT_EQ(Fire(), "a");
}

class CArgProbe : public Orvel::Core::TIArgCommand<int> {
 public:
  explicit CArgProbe(std::string* trace) : mTrace(trace) {}
  void Execute(int value) override {
    *mTrace += std::to_string(value);
    if (action) action();
  }
  std::function<void()> action;

 private:
  std::string* mTrace;
};

TEST(ArgEventProvider, PassesTheArgumentWithTheSameWalkRules) {
  std::string trace;
  Orvel::Core::TArgEventProvider<int> provider;
  CArgProbe first(&trace), second(&trace);
  provider.Subscribe(&first);
  provider.Subscribe(&second);
  provider.Subscribe(&second);
  bool nest = true;
  first.action = [&] {
    if (nest) {
      nest = false;
      provider.Notify(9);  // skips the running first listener
    }
  };
  provider.Notify(1);
  // The first listener writes 1 and then notifies with 9. It is skipped as running, the doubly
  // subscribed second writes 9 twice, and the outer walk stops, so second never sees 1.
  EXPECT_EQ(trace, "199");

  trace.clear();
  // Removes both subscriptions of second, so the next notification leaves a single mark.
  provider.Unsubscribe(&second);
  provider.Notify(2);
  EXPECT_EQ(trace, "2");

  Orvel::Core::TIArgCommand<int>* owned = new CArgProbe(&trace);
  provider.Subscribe(owned);
  provider.Subscribe(owned);
  provider.UnsubscribeAndRelease(owned, true);
  EXPECT_EQ(owned, nullptr);
  // Both subscriptions of the deleted command are gone; the one left is first.
  EXPECT_EQ(provider.GetListenerCount(), 1);
}

}  // namespace

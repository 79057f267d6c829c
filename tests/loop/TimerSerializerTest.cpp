/*
 * Tests a serializer that runs many timers from one base timer held by its provider. Each period
 * is rounded up to tens of milliseconds, and the base period is one that divides them all, so it
 * can change as targets come and go. The tests call Execute directly as the base tick and read the
 * provider's table to see what is registered. Enable events are counted too, since they show when
 * the base timer was registered anew.
 */
#include "core/loop/CTimerSerializer.h"

#include "tests/loop/LoopTestUtils.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvel::System;
using LoopTest::CFnCommand;
using LoopTest::CManualTimerProvider;

namespace {

struct Fixture {
  // Member order matters: the provider exists before the serializer that takes its address, and
  // onEnableChanged is built before this body hands it out as a listener.
  Fixture() : serializer(&provider) { serializer.GetEnableChangedEvent()->AddListener(&onEnableChanged); }
  ~Fixture() { serializer.GetEnableChangedEvent()->RemoveAllListener(&onEnableChanged); }
  // Resets the count as it reads it, so each check sees only the events since the last one.
  int TakeEnableEvents() {
    const int count = enableEvents;
    enableEvents = 0;
    return count;
  }
  // The period the serializer's base timer is registered with, or -1.
  int Registered() {
    auto found = provider.periods.find(&serializer);
    return found == provider.periods.end() ? -1 : found->second;
  }
  CManualTimerProvider provider;
  CTimerSerializer serializer;
  int enableEvents = 0;
  CFnCommand onEnableChanged{[this] { ++enableEvents; }};
};

}  // namespace

TEST(TimerSerializer, RoundsPeriodsUpToTensOfMilliseconds) {
  // Values below 10, negative ones included, become 10. The largest int goes down to 2147483640
  // instead, because the next multiple of ten does not fit in an int.
  const struct {
    int in, out;
  } cases[] = {{-5, 10}, {0, 10}, {5, 10}, {9, 10}, {10, 10}, {11, 20}, {45, 50}, {100, 100}, {2147483647, 2147483640}};
  for (const auto& c : cases) EXPECT_EQ(CTimerSerializer::RoundPeriod(c.in), c.out) << c.in;
}

TEST(TimerSerializer, RunsTargetsOnGreatestCommonBaseAndReregistersOnChange) {
  Fixture f;
  std::string fired;
  CFnCommand a([&] { fired += 'a'; }), b([&] { fired += 'b'; });

  f.serializer.AddTimer(45, &a);
  EXPECT_EQ(f.Registered(), 50);
  // A new registration shows up as two enable events; adding b at 100 keeps the base at 50 and so
  // raises none.
  EXPECT_EQ(f.TakeEnableEvents(), 2);
  f.serializer.AddTimer(100, &b);
  EXPECT_EQ(f.serializer.GetBasePeriod(), 50);
  EXPECT_EQ(f.TakeEnableEvents(), 0);  // base unchanged

  for (int tick = 0; tick < 4; ++tick) {
    f.serializer.Execute();
    fired += '|';
  }
  // On a base of 50, a runs at every tick and b, at 100, at every second one.
  EXPECT_EQ(fired, "a|ab|a|ab|");

  f.serializer.RemoveTimer(&a, false);
  // With a gone, the base grows to the 100 of b, which again costs a new registration.
  EXPECT_EQ(f.Registered(), 100);
  EXPECT_EQ(f.TakeEnableEvents(), 2);

  f.serializer.RemoveTimer(&b, false);
  EXPECT_EQ(f.Registered(), -1);
  EXPECT_EQ(f.serializer.GetBasePeriod(), -1);
  // Having no targets drops the base timer but does not count as disabled, so a later AddTimer can
  // register again.
  EXPECT_TRUE(f.serializer.IsEnabled());
}

TEST(TimerSerializer, DuplicateTargetRunsPerEntryAndIsRemovedOneEntryAtATime) {
  Fixture f;
  int runs = 0;
  CFnCommand target([&] { ++runs; });
  f.serializer.AddTimer(10, &target);
  f.serializer.AddTimer(10, &target);
  f.serializer.Execute();
  EXPECT_EQ(runs, 2);
  // Takes out one of the two equal entries, so the next tick adds one run: 2 + 1 = 3.
  f.serializer.RemoveTimer(&target, false);
  f.serializer.Execute();
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(f.Registered(), 10);
  f.serializer.RemoveTimer(&target, false);
  EXPECT_EQ(f.Registered(), -1);
}

TEST(TimerSerializer, TargetsMayRemoveThemselvesOrOthersDuringTheWalk) {
  Fixture f;
  std::string fired;
  // Set after first is built, which is why the lambda captures the pointer by reference.
  CFnCommand* second = nullptr;
  CFnCommand first([&] {
    fired += '1';
    f.serializer.RemoveTimer(&first, false);
    f.serializer.RemoveTimer(second, false);
  });
  second = new CFnCommand([&] { fired += '2'; });
  CFnCommand third([&] { fired += '3'; });
  f.serializer.AddTimer(10, &first);
  f.serializer.AddTimer(10, second);
  f.serializer.AddTimer(10, &third);
  f.serializer.Execute();
  f.serializer.Execute();
  // The first walk runs first, which removes itself and second, and still reaches third; the
  // second walk has only third left.
  EXPECT_EQ(fired, "133");
  delete second;
  f.serializer.RemoveTimer(&third, false);
}

TEST(TimerSerializer, DisabledSerializerHoldsNoBaseTimerAndMovesWithItsProvider) {
  Fixture f;
  CFnCommand target([] {});
  f.serializer.AddTimer(30, &target);
  f.serializer.SetEnabled(false);
  EXPECT_EQ(f.Registered(), -1);
  f.serializer.SetEnabled(false);
  EXPECT_EQ(f.TakeEnableEvents(), 3);  // two for the first registration, one for disabling

  CManualTimerProvider other;
  f.serializer.SetTimerProvider(&other);
  // The serializer was disabled before the move; taking a new provider enabled it and registered
  // its base timer there.
  EXPECT_TRUE(f.serializer.IsEnabled());
  EXPECT_EQ(other.periods.at(&f.serializer), 30);
  // Empties the serializer while other still exists; other is destroyed before the fixture, so no
  // registration may be left in it.
  f.serializer.RemoveTimer(&target, false);
  EXPECT_TRUE(other.periods.empty());
}

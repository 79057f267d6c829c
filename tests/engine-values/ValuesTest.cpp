/*
 * Checks the value holders and the factory built on them: when a set notifies, and who owns what
 * is held. Scalars and texts notify on a change only, while objects notify on every set. Texts and
 * objects can be held as an owned copy or borrowed by reference, and the tests tell the two apart
 * by comparing addresses, asking IsOwned and counting destructions. In most tests an EventCounter
 * is attached to the holder's change event before the sets that matter.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/events/CEventProvider.h"
#include "core/events/CMTEventProvider.h"
#include "math/functions/CConstant.h"
#include "plugin/values/TValueFactory.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/engine-values/TestValues.h"

namespace Orvel::Core {
namespace {

using Math::CConstantFunction;
using Math::IFunction;
using OrvelTest::EventCounter;

TEST(ScalarValue, NotifiesOnlyOnAChangeAndNeverStoresNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double initial;
    double set;
    int notifications;
    double expected;
  } cases[] = {
      {0.0, 0.0, 0, 0.0}, {0.0, 1.5, 1, 1.5}, {2.0, nan, 0, 2.0}, {-0.0, 0.0, 0, 0.0}, {1.0, -1.0, 1, -1.0},
  };
  for (const Case& c : cases) {
    TValue<double, System::CMTEventProvider> value(c.initial);
    EventCounter counter(value.GetValueChangedEvent());
    // NaN differs from everything, itself included, so a plain inequality test would store it and
    // notify; the row starting at 2.0 expects neither. -0.0 and 0.0 compare equal, so that row
    // counts no change.
    value.SetValue(c.set);
    EXPECT_EQ(counter.Count(), c.notifications) << c.initial << " -> " << c.set;
    EXPECT_EQ(value.GetValue(), c.expected);
  }
}

TEST(ScalarValue, BoolAndIntHolders) {
  TValue<bool, System::CMTEventProvider> midiDefault(true);
  EventCounter boolCounter(midiDefault.GetValueChangedEvent());
  midiDefault.SetValue(true);
  EXPECT_EQ(boolCounter.Take(), 0);
  midiDefault.SetValue(false);
  EXPECT_EQ(boolCounter.Take(), 1);
  EXPECT_FALSE(midiDefault.GetValue());

  TValue<int, System::CMTEventProvider> channels(0);
  EventCounter intCounter(channels.GetValueChangedEvent());
  channels.SetValue(2);
  channels.SetValue(2);
  // Of the two sets to 2 only the first is a change from 0.
  EXPECT_EQ(intCounter.Count(), 1);
  EXPECT_EQ(channels.GetValue(), 2);
}

TEST(TextValue, EqualityAndOwnershipTable) {
  // The same text at another address, so a holder that compared pointers instead of characters
  // would wrongly notify.
  char otherCopy[] = "abc";
  struct Case {
    const char* initial;
    const char* set;
    bool notifies;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, false, nullptr},
      {nullptr, "abc", true, "abc"},
      {"abc", otherCopy, false, "abc"},
      {"abc", "abd", true, "abd"},
      {"abc", nullptr, true, nullptr},
      {"", nullptr, true, nullptr},
      {"", "", false, ""},
  };
  for (const Case& c : cases) {
    TValue<const char*, CEventProvider> value;
    // Set before the counter is attached, so the notification for the initial text is not counted.
    // Null and "" are different values: going from "" to null notifies.
    value.SetValue(c.initial);
    EventCounter counter(value.GetValueChangedEvent());
    value.SetValue(c.set);
    EXPECT_EQ(counter.Count(), c.notifies ? 1 : 0) << (c.initial ? c.initial : "null");
    if (c.expected == nullptr) {
      EXPECT_EQ(value.GetValue(), nullptr);
    } else {
      ASSERT_NE(value.GetValue(), nullptr);
      EXPECT_STREQ(value.GetValue(), c.expected);
      EXPECT_NE(value.GetValue(), c.set) << "the holder keeps its own copy";
    }
  }
}

TEST(TextValue, ReferenceBorrowsAndSetValueOwnsAgain) {
  TValue<const char*, CEventProvider> value;
  EventCounter counter(value.GetValueChangedEvent());
  char filterText[] = "meter";
  value.SetValue("meter");
  // Take also resets the counter, so each check sees only what happened since the one before.
  EXPECT_EQ(counter.Take(), 1);
  // Owned and equal: the text is taken by reference, without a notification.
  value.SetValueReference(filterText);
  EXPECT_EQ(counter.Take(), 0);
  // The address is now that of the caller's array, no longer a copy, so the array has to live as
  // long as it is borrowed.
  EXPECT_EQ(value.GetValue(), filterText);
  EXPECT_FALSE(value.IsOwned());
  // Borrowed: every reference counts as a change, since the bytes may have changed in place.
  value.SetValueReference(filterText);
  EXPECT_EQ(counter.Take(), 1);
  value.SetValue("other");
  EXPECT_TRUE(value.IsOwned());
  EXPECT_STREQ(filterText, "meter") << "the borrowed text is never freed or written";
  // Handing back the owned text itself changes nothing and keeps it owned.
  value.SetValueReference(value.GetValue());
  EXPECT_TRUE(value.IsOwned());
  // The one notification belongs to the set to "other"; handing back the owned text added none.
  EXPECT_EQ(counter.Take(), 1);
}

TEST(ObjectValue, EverySetCopiesAndNotifies) {
  TValue<const IFunction&, CEventProvider> value;
  EventCounter counter(value.GetValueChangedEvent());
  CConstantFunction one(1.0);
  value.SetValue(one);
  value.SetValue(one);
  // The second set passes the same object again and still notifies, as there is no equality check
  // for objects.
  EXPECT_EQ(counter.Count(), 2);
  EXPECT_NE(&value.GetValue(), &one);
  // Setting the held object itself is safe: the copy exists before the old object goes.
  value.SetValue(value.GetValue());
  EXPECT_EQ(value.GetValue().GetValue(0.0), 1.0);
}

using OrvelTest::CCountedFunction;

TEST(ObjectValue, ReferenceIsBorrowedNeverDeleted) {
  // Declared before the function that counts into it, so it is still there when that function is
  // destroyed at the end of the test.
  int deaths = 0;
  auto filterOwned = std::make_unique<CCountedFunction>(3.0, &deaths);
  {
    TValueFactory<const IFunction&, CEventProvider> factory;
    factory.SetValueReference(*filterOwned);
    EXPECT_FALSE(factory.GetHeld().IsOwned());
    EXPECT_EQ(&factory.GetHeld().GetValue(), filterOwned.get());
  }
  EXPECT_EQ(deaths, 0) << "the factory never deletes a borrowed object";
  {
    TValueFactory<const IFunction&, CEventProvider> factory;
    factory.SetValueReference(*filterOwned);
    // Replaces the borrowed object with a clone of itself. The borrowed one is released without
    // being deleted, so deaths stays 0 inside the scope.
    factory.SetValue(*filterOwned);
    EXPECT_TRUE(factory.GetHeld().IsOwned());
    EXPECT_EQ(deaths, 0);
  }
  // The clone shares the counter and raised it to 1 when the factory went; filterOwned is still
  // alive at this point.
  EXPECT_EQ(deaths, 1) << "only the factory's own copy dies with it";
}

TEST(ValueFactory, CopiesAreIndependentAndOwnedByTheCaller) {
  TValueFactory<const IFunction&, CEventProvider> curves;
  EXPECT_EQ(curves.CreateValue(), nullptr) << "no value yet";
  // The argument is a temporary that ends with this statement, so the factory has to hold a copy
  // for the calls below to work.
  curves.SetValue(CConstantFunction(2.0));
  std::unique_ptr<IFunction> a(curves.CreateValue());
  std::unique_ptr<IFunction> b(curves.CreateValue());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_NE(a.get(), &curves.GetHeld().GetValue());
  // Destroying one copy must leave both the other copy and the held value usable.
  a.reset();
  EXPECT_EQ(b->GetValue(0.0), 2.0);
  EXPECT_EQ(curves.GetHeld().GetValue().GetValue(0.0), 2.0);

  TValueFactory<const char*, CEventProvider> texts;
  EXPECT_EQ(texts.CreateValue(), nullptr) << "a null text is a valid value";
  texts.SetValue("x");
  // The text copy is a character array owned by the caller, so it is held in the array form of
  // unique_ptr, which releases it with delete[].
  std::unique_ptr<char[]> copy(texts.CreateValue());
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy.get(), "x");
  EXPECT_NE(copy.get(), texts.GetHeld().GetValue());
}

}  // namespace
}  // namespace Orvel::Core

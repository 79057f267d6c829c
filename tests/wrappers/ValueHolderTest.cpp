/*
 * Checks who owns the value inside a TValue holder and when the holder announces a change, for
 * texts and for objects read by reference. Values enter by adoption, by copying or by borrowing,
 * and a counter on the holder's event tells what was announced. Adopting an equal text can be
 * silent, whereas adopted objects are not compared. Objects report their deletion to a death
 * counter; for texts that job falls to ASan.
 */
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "core/events/CEventProvider.h"
#include "math/functions/CConstant.h"
#include "plugin/values/TValue.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/engine-values/TestValues.h"

namespace Orvel::Core {
namespace {

using OrvelTest::CCountedFunction;
using OrvelTest::EventCounter;

// The holder takes over the result, so it must come from new[]; a literal could not be released.
// Null passes through so that table rows can adopt it.
char* NewText(const char* text) {
  if (text == nullptr) return nullptr;
  char* copy = new char[std::strlen(text) + 1];
  std::strcpy(copy, text);
  return copy;
}

TEST(TextHolder, AdoptTable) {
  // (text held before, or none at all; text adopted) -> notified. The adopted array is always kept.
  struct Case {
    bool stored;
    const char* before;
    const char* adopted;
    bool notifies;
  } cases[] = {
      {false, nullptr, nullptr, true},  // an empty holder owned nothing: adopting even null is a change
      {false, nullptr, "abc", true},   {true, "abc", "abc", false},     {true, "abc", "abd", true},
      {true, "abc", nullptr, true},    {true, nullptr, nullptr, false}, {true, nullptr, "", true},
      {true, "", nullptr, true},
  };
  for (const Case& c : cases) {
    TValue<const char*, CEventProvider> holder;
    if (c.stored) {
      // Something is held before the row's own text arrives, so a null here is a stored null,
      // unlike the never-filled holder of the first rows.
      holder.SetValue("x");
      holder.SetValue(c.before);
    }
    // Attached after the preparation, so only the adoption is counted.
    EventCounter counter(holder.GetValueChangedEvent());
    char* adopted = NewText(c.adopted);
    holder.AdoptValue(adopted);
    EXPECT_EQ(counter.Count(), c.notifies ? 1 : 0)
        << (c.before ? c.before : "null") << " <- " << (c.adopted ? c.adopted : "null");
    // Compares addresses, not characters: with abc over abc the array is exchanged although nobody
    // is notified.
    EXPECT_EQ(holder.GetValue(), adopted) << "the adopted array itself is held, never a copy";
    EXPECT_TRUE(holder.IsOwned());
  }  // ASan: every array is released exactly once
}

TEST(TextHolder, AdoptingTheHeldArrayKeepsItAndSaysNothing) {
  TValue<const char*, CEventProvider> holder;
  holder.AdoptValue(NewText("abc"));
  EventCounter counter(holder.GetValueChangedEvent());
  holder.AdoptValue(const_cast<char*>(holder.GetValue()));
  EXPECT_STREQ(holder.GetValue(), "abc");
  EXPECT_EQ(counter.Count(), 0);
  // Adopting over a borrowed text releases nothing: the borrowed bytes stay the caller's.
  char borrowed[] = "abc";
  holder.SetValueReference(borrowed);
  holder.AdoptValue(NewText("abc"));
  // One for the borrowing and the adoption together, though the text reads abc throughout.
  EXPECT_EQ(counter.Count(), 1);
  EXPECT_STREQ(borrowed, "abc");
}

TEST(ObjectHolder, AdoptAlwaysNotifiesAndDeletesOnlyAReplacedOwnedObject) {
  int deaths = 0;
  {
    TValue<const Math::IFunction&, CEventProvider> holder;
    EventCounter counter(holder.GetValueChangedEvent());
    auto* first = new CCountedFunction(1.0, &deaths);
    holder.AdoptValue(first);
    holder.AdoptValue(first);
    EXPECT_EQ(deaths, 0) << "the held object handed back is kept";
    EXPECT_EQ(counter.Count(), 2);
    holder.AdoptValue(new CCountedFunction(2.0, &deaths));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(holder.GetValue().GetValue(0.0), 2.0);
    // Self-set: the clone exists before the old object goes.
    holder.SetValue(holder.GetValue());
    // The second object is gone and its clone is held. The clone reports to the same counter,
    // hence three deaths in the end: first, second, clone.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(holder.GetValue().GetValue(0.0), 2.0);
  }
  EXPECT_EQ(deaths, 3) << "the last copy dies with the holder, once";
}

TEST(ObjectHolder, AnEmptyHolderReadsAsANeutralObject) {
  TValue<const Math::IFunction&, CEventProvider> curve;
  // GetValue returns a reference, so even an empty holder needs an object to refer to.
  EXPECT_EQ(curve.GetValue().GetValue(123.0), 0.0);
  TValue<const Math::IBinaryFunction&, CEventProvider> surface;
  EXPECT_EQ(surface.GetValue().GetValue(1.0, 2.0), 0.0);
  TValue<const DataModel::Objects::IDynamicPropertyValue&, CEventProvider> property;
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(property.GetValue().Clone());
  EXPECT_TRUE(copy->IsEqual(property.GetValue()));
  // Adopting null empties the holder again; reading stays safe.
  curve.AdoptValue(new Math::CConstantFunction(5.0));
  curve.AdoptValue(nullptr);
  EXPECT_FALSE(curve.HasValue());
  EXPECT_EQ(curve.GetValue().GetValue(0.0), 0.0);
}

}  // namespace
}  // namespace Orvel::Core

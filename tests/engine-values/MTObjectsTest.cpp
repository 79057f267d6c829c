/*
 * Exercises single input and output objects on one thread. An input object wraps each new value in
 * a reference-counted item, and a replaced item that is still held elsewhere goes to a retired
 * list until it is purged. An output object only refers to a value the filter owns and hands out
 * copies. Counters of destroyed functions, events and allocations make ownership visible, so most
 * tests set a baseline before the step they measure.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/containers/ValueVector.h"
#include "core/threads/CCriticalSection.h"
#include "plugin/mtobjects/MTObjects.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/engine-values/MTObjectsTestAccess.h"
#include "tests/engine-values/TestValues.h"
#include "tests/support/AllocCounter.h"

namespace Orvel::Audio::Plugin {
namespace {

using Math::CConstantFunction;
using Math::IFunction;
using OrvelTest::CCountedFunction;
using OrvelTest::CNumberProperty;
using OrvelTest::EventCounter;

TEST(InputObject, StartsChangedWithoutAValue) {
  CMTInputCurve curve;
  EXPECT_TRUE(MTObjectsTestAccess::IsChanged(curve));
  // The object counts as changed although it has no item yet, so a null item has to be handled
  // apart from the flag.
  EXPECT_EQ(MTObjectsTestAccess::GetCurrentItem(curve), nullptr);
  EXPECT_EQ(curve.CreateValue(), nullptr);
  // Without an external lock, locking does nothing.
  curve.Lock();
  curve.Unlock();
}

TEST(InputObject, SameTextIsANoOpButStillPurges) {
  CMTInputString text;
  text.SetValue("alpha");
  auto* first = MTObjectsTestAccess::GetCurrentItem(text);
  first->Retain();  // a property set holds the first item
  text.SetValue("beta");
  // "alpha" is retired and not freed, because the extra reference taken above is still open.
  EXPECT_EQ(MTObjectsTestAccess::GetRetiredCount(text), 1);
  first->Release();
  // Clears the flag left by the earlier writes, so that the check below speaks only for the
  // repeated one.
  MTObjectsTestAccess::ClearChanged(text);

  EventCounter counter(text.GetValueChangedEvent());
  // A separate array with equal bytes, so the comparison has to go by content and not by pointer.
  char sameBytes[] = "beta";
  text.SetValue(sameBytes);
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_FALSE(MTObjectsTestAccess::IsChanged(text));
  EXPECT_EQ(MTObjectsTestAccess::GetRetiredCount(text), 0) << "the no-op write still frees what nobody holds";
}

TEST(InputObject, NullTextIsAlwaysANewEmptyValue) {
  CMTInputString text;
  EventCounter counter(text.GetValueChangedEvent());
  text.SetValue(nullptr);
  text.SetValue(nullptr);
  EXPECT_EQ(counter.Count(), 2) << "the held text reads as \"\", never as null";
  std::unique_ptr<char[]> copy(text.CreateValue());
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy.get(), "");
}

TEST(InputObject, SameValueTestPerKind) {
  CConstantFunction one(1.0);
  CMTInputCurve curve;
  curve.SetValue(one);
  // Refers to the object inside the current item; writing it back tests identity, not equality.
  const IFunction& held = MTObjectsTestAccess::GetCurrentItem(curve)->Get();
  auto* item = MTObjectsTestAccess::GetCurrentItem(curve);
  curve.SetValue(held);
  EXPECT_EQ(MTObjectsTestAccess::GetCurrentItem(curve), item) << "the very object held is the same value";
  curve.SetValue(one);
  EXPECT_NE(MTObjectsTestAccess::GetCurrentItem(curve), item) << "an equal function elsewhere is a new value";

  CMTInputCustomProperty property;
  property.SetValue(CNumberProperty(4));
  item = nullptr;
  auto* propertyItem = MTObjectsTestAccess::GetCurrentItem(property);
  // Unlike curves, custom properties are compared by value, so this separate temporary holding 4
  // leaves the item in place.
  property.SetValue(CNumberProperty(4));
  EXPECT_EQ(MTObjectsTestAccess::GetCurrentItem(property), propertyItem) << "values that test equal are the same";
  property.SetValue(CNumberProperty(5));
  EXPECT_NE(MTObjectsTestAccess::GetCurrentItem(property), propertyItem);
}

TEST(InputObject, SecondWriteBeforeABlockFreesTheFirst) {
  int deaths = 0;
  CMTInputCurve curve;
  curve.SetValue(CCountedFunction(1.0, &deaths));
  // Takes in the deaths of the temporaries from the first write, so the difference below covers
  // the second write alone.
  const int afterTemporaries = deaths;
  curve.SetValue(CCountedFunction(2.0, &deaths));
  // The argument temporary dies too; the first item's copy is the extra death.
  EXPECT_EQ(deaths - afterTemporaries, 2);
  EXPECT_EQ(MTObjectsTestAccess::GetRetiredCount(curve), 0);
  EXPECT_EQ(MTObjectsTestAccess::GetCurrentItem(curve)->Get().GetValue(0.0), 2.0);
}

TEST(InputObject, RetiredItemLivesUntilReleasedAndPurged) {
  int deaths = 0;
  CCountedFunction first(1.0, &deaths);
  CCountedFunction second(2.0, &deaths);
  CMTInputCurve curve;
  curve.SetValue(first);
  auto* held = curve.TakeChangedItem();
  ASSERT_NE(held, nullptr);
  // Taking the item adds no reference, so the holder must add its own. The count goes from 1 to 2
  // here, stays 2 when the next write moves the object's reference to the retired list, drops to 1
  // on Release, and reaches 0 in the purge.
  held->Retain();
  EXPECT_EQ(curve.TakeChangedItem(), nullptr) << "taken once per change";

  curve.SetValue(second);
  EXPECT_EQ(MTObjectsTestAccess::GetRetiredCount(curve), 1);
  held->Release();
  EXPECT_EQ(deaths, 0) << "the retired list still holds the item";
  EXPECT_EQ(held->GetRefCount(), 1);
  curve.PurgeRetiredItems();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(MTObjectsTestAccess::GetRetiredCount(curve), 0);
}

TEST(InputObject, ItemHeldElsewhereOutlivesTheObject) {
  int deaths = 0;
  auto curve = std::make_unique<CMTInputCurve>();
  curve->SetValue(CCountedFunction(1.0, &deaths));
  // Discards the death of the argument temporary, leaving only the item's own value to be counted.
  deaths = 0;
  auto* held = MTObjectsTestAccess::GetCurrentItem(*curve);
  held->Retain();
  // Drops the object's reference but not the one taken above, so the value stays readable until
  // the final Release.
  curve.reset();
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(held->Get().GetValue(0.0), 1.0);
  held->Release();
  EXPECT_EQ(deaths, 1);
}

TEST(InputObject, AudioSideSwapAllocatesAndFreesNothing) {
  System::CCriticalSection inputLock;
  CMTInputCurve curve;
  curve.SetLock(&inputLock);
  // The slot of the filter's next property set.
  Containers::ValueVector<CMTInputCurve::Item&, Core::RefCountItemPtr<const IFunction&>> slots;
  slots.SetCount(1);
  for (int round = 0; round < 3; ++round) {
    // The write allocates, so it stays outside the allocation scope; only the locked swap is
    // measured.
    curve.SetValue(CConstantFunction(round));
    OrvelTest::AllocScope scope;
    {
      Core::CAutoLock lock(&inputLock);
      // Storing the new item releases the old one from the slot. In round 1 item 0 goes from two
      // references to one, since the earlier write put it on the retired list, and so nothing is
      // freed here.
      if (auto* item = curve.TakeChangedItem()) slots.Set(0, *item);
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(scope.Deallocations(), 0u) << "the released item stays with the retired list";
    EXPECT_EQ(slots.Get(0).Get().GetValue(0.0), round);
  }
  slots.SetCount(0);
  // Item 1, released by the slot in the last round, is still on the retired list at this point and
  // is freed here.
  curve.PurgeRetiredItems();
  EXPECT_EQ(MTObjectsTestAccess::GetRetiredCount(curve), 0);
}

TEST(InputObject, CaptureNotifiesOnlyOnAChangeOfState) {
  CMTInputString text;
  EventCounter begun(text.GetCaptureBegunEvent());
  EventCounter ended(text.GetCaptureEndedEvent());
  // Ending without a beginning is silent. Captures do not nest either: after two begins a single
  // end finishes the capture, and the second end does nothing.
  text.EndCapture();
  text.BeginCapture();
  text.BeginCapture();
  EXPECT_TRUE(text.IsCaptured());
  text.EndCapture();
  text.EndCapture();
  EXPECT_EQ(begun.Count(), 1);
  EXPECT_EQ(ended.Count(), 1);
}

TEST(OutputObject, ReferencesTheFilterValueAndReadersGetCopies) {
  int deaths = 0;
  CCountedFunction filterCurve(5.0, &deaths);
  System::CCriticalSection outputLock;
  {
    CMTOutputCurve curve;
    curve.SetLock(&outputLock);
    // Stores a reference, so the function has to outlive the curve; it is declared outside this
    // scope for that reason.
    curve.SetValueReference(filterCurve);
    EXPECT_TRUE(MTObjectsTestAccess::IsChanged(curve));
    std::unique_ptr<IFunction> copy(curve.CreateValue());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &filterCurve);
    EXPECT_EQ(copy->GetValue(0.0), 5.0);
    // The copy belongs to the reader and is destroyed before the counter is reset, so its death is
    // not charged to the curve.
    copy.reset();
    deaths = 0;
  }
  EXPECT_EQ(deaths, 0) << "the filter's own object is never deleted";
}

TEST(OutputObject, SameTextStillCountsAsAWrite) {
  CMTOutputString text;
  text.SetValue("a");
  MTObjectsTestAccess::ClearChanged(text);
  EventCounter changed(text.GetValueChangedEvent());
  // Two events are watched: the object's own, which fires on each write, and that of the value
  // inside, which stays silent when the text is the same.
  EventCounter held(MTObjectsTestAccess::GetHeld(text).GetValueChangedEvent());
  text.SetValue("a");
  EXPECT_TRUE(MTObjectsTestAccess::IsChanged(text));
  EXPECT_EQ(changed.Count(), 1);
  EXPECT_EQ(held.Count(), 0);

  // Setting a reference raises the flag but does not notify. The first NotifyIfChanged takes the
  // flag and fires the event, bringing the count from 1 to 2; the second finds it clear.
  text.SetValueReference(nullptr);
  EXPECT_EQ(text.CreateValue(), nullptr) << "a null text is a valid value";
  EXPECT_TRUE(text.NotifyIfChanged());
  EXPECT_FALSE(text.NotifyIfChanged());
  EXPECT_EQ(changed.Count(), 2);
}

}  // namespace
}  // namespace Orvel::Audio::Plugin

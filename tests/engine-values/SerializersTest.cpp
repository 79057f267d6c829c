/*
 * Checks how lists of input objects are saved and loaded again, using an in-memory data object as
 * the store. The saver writes a "count" and one entry per object ("obj0", "obj1" and so on), and
 * the loader applies those entries to a list that already holds values. Most tests save or
 * hand-write a store, change the live values, load, and then look at what each entry ended with.
 * The same store can be loaded as it is, as a complete state, or through CPartialView, as a
 * difference, and what happens to an absent entry depends on which it is.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "core/runtime/TObjectFactory.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/CTypeSerializer.h"
#include "core/threads/CCriticalSection.h"
#include "plugin/collections/EngineObjectCollections.h"
#include "plugin/serializers/TInputObjectsDeSerializer.h"
#include "plugin/serializers/TInputObjectsSerializer.h"
#include "tests/engine-values/MTObjectsTestAccess.h"
#include "tests/engine-values/TestValues.h"
#include "tests/support/PartialReadView.h"

namespace Orvel::Audio::Plugin {
namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CCustomPropertyInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstCustomPropertyInfo;
using DataModel::Objects::IDynamicPropertyValue;
using Math::CConstantFunction;
using Math::IFunction;
using OrvelTest::CNumberProperty;
using Serialization::CMemDataObject;
using Serialization::IDeSerialize;
using Serialization::IReadDataStream;

// The registration lets the loader create a CNumberProperty from the class id in the store.
// Without it the complete load in the creation callback test could not bring back obj0.
const Runtime::TObjectFactoryRegistration<CNumberProperty, IDynamicPropertyValue> gNumberPropertyClass;

using CurveSaver = TInputObjectsSerializer<IFunction, CMTInputCurves>;
using CurveLoader = TInputObjectsDeSerializer<IFunction, CMTInputCurves>;

// Writes whatever its function writes: hand-made stored objects.
class CWrite : public virtual Serialization::ISerialize {
 public:
  // The result of the function becomes the result of Serialize, so a failed write inside it
  // reaches whoever is storing the object.
  explicit CWrite(std::function<bool(Serialization::IWriteDataStream&)> write) : mWrite(std::move(write)) {}
  bool Serialize(Serialization::IWriteDataStream& writer) const override { return mWrite(writer); }

 private:
  std::function<bool(Serialization::IWriteDataStream&)> mWrite;
};

using OrvelTest::CPartialView;

// Three input curves whose descriptions default to -1, -2 and -3, currently holding 10, 20, 30.
class InputCurvesSerialization : public ::testing::Test {
 protected:
  // The infos must be filled before the curves are built from them. The fallback lives for one
  // pass of the loop only, yet its value is still expected later, such as -3 for curve 2.
  InputCurvesSerialization() : mInfos(3) {
    const CParamInfo axis;
    for (int i = 0; i < 3; ++i) {
      // Each index gets its own default, so a curve that fell back to the wrong one would show:
      // index 0 gives -1, index 2 gives -3.
      const CConstantFunction fallback(-(i + 1));
      mInfos.Set(i, CCurveInfo("curve", "", axis, axis, &fallback));
    }
    mCurves = std::make_unique<CMTInputCurves>(mInfos, &mLock);
    SetAll(10, 20, 30);
  }

  void SetAll(double a, double b, double c) {
    const double values[] = {a, b, c};
    for (int i = 0; i < 3; ++i) mCurves->Get(i).SetValue(CConstantFunction(values[i]));
  }
  // The curves hold constant functions here, so one sample point is enough to identify the value.
  double Value(int i) const { return MTObjectsTestAccess::GetCurrentItem(mCurves->GetElement(i))->Get().GetValue(0.0); }
  // What a complete save of curves 10, 20, 30 holds.
  void Save(CMemDataObject& stored) { ASSERT_TRUE(CurveSaver(*mCurves).Serialize(stored)); }
  // Loads into the same list the fixture holds, so a curve that the loader leaves alone still
  // shows what the test set before.
  bool Load(const IReadDataStream& stored) { return CurveLoader(*mCurves, nullptr).DeSerialize(stored); }

  // The lock and the infos are declared before mCurves, which is built from them. Members are
  // destroyed in reverse order, so both outlive the curves.
  System::CCriticalSection mLock;
  CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> mInfos;
  std::unique_ptr<CMTInputCurves> mCurves;
};

TEST_F(InputCurvesSerialization, RoundTripKeepsClassAndContent) {
  CMemDataObject stored;
  Save(stored);
  int count = 0;
  EXPECT_TRUE(stored.ReadInt("count", count));
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(stored.HasValue("obj2"));
  // Overwrites all three values first, so 10, 20 and 30 below can only come from the store.
  SetAll(0, 0, 0);
  EXPECT_TRUE(Load(stored));
  EXPECT_EQ(Value(0), 10);
  EXPECT_EQ(Value(1), 20);
  EXPECT_EQ(Value(2), 30);
  // The value check alone would pass for any function that returns 30 at 0, so the class of the
  // loaded object is compared as well.
  EXPECT_STREQ(MTObjectsTestAccess::GetCurrentItem(mCurves->GetElement(2))->Get().GetClassId(),
               CConstantFunction::ClassId);
}

// Stored lists that do not match the filter: missing objects, extra objects, no "count", an
// unregistered class. Complete streams fall back to the defaults; differences keep the values.
TEST_F(InputCurvesSerialization, MismatchedStoredListsTable) {
  struct Case {
    const char* name;
    int storedCount;  // -1: no "count"
    int storedObjects;
    bool unknownClassInObj1;
    bool partial;
    // A false result does not mean the curves are untouched: a complete stream without a count
    // fails, yet obj0 is applied and the others get their defaults, giving 10, -2, -3.
    bool result;
    double expected[3];
  } cases[] = {
      {"fewer objects", 2, 2, false, false, true, {10, 20, -3}},
      {"fewer objects, difference", 2, 2, false, true, true, {10, 20, 7}},
      {"more objects", 5, 5, false, false, true, {10, 20, 30}},
      {"no count", -1, 1, false, false, false, {10, -2, -3}},
      {"no count, difference", -1, 1, false, true, true, {10, 7, 7}},
      {"unknown class", 3, 3, true, false, true, {10, -2, 30}},
      {"unknown class, difference", 3, 3, true, true, true, {10, 7, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMemDataObject stored;
    if (c.storedCount >= 0) stored.WriteInt("count", c.storedCount);
    for (int i = 0; i < c.storedObjects; ++i) {
      const Core::CCharString key = InputObjectKey(i);
      // Object i holds 10 * (i + 1), the values a normal save would hold. With five objects the
      // last two are 40 and 50, which have no curve to go to and must be ignored.
      const CConstantFunction value(10 * (i + 1));
      // Only the middle object is spoiled, so curve 2 shows that loading goes on after it: 30
      // arrives in both modes.
      if (i == 1 && c.unknownClassInObj1) {
        stored.WriteObject(key.GetText(), CWrite([](Serialization::IWriteDataStream& w) {
                             return w.WriteBool("isNull", false) &&
                                    w.WriteString("type", "{00000000-0000-0000-0000-000000000000}");
                           }));
      } else {
        stored.WriteObject(key.GetText(), Serialization::CTypeSerializer(&value));
      }
    }
    // 7 is neither a stored value nor a default, so the result tells the three outcomes apart: 10
    // was loaded, -2 is a default, 7 was kept.
    SetAll(7, 7, 7);
    const bool result = c.partial ? Load(CPartialView(stored)) : Load(stored);
    EXPECT_EQ(result, c.result);
    // The values are checked after a failed load too, since they are part of the expected
    // behaviour.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Value(i), c.expected[i]) << "curve " << i;
  }
}

TEST_F(InputCurvesSerialization, StoredNullKeepsTheValue) {
  CMemDataObject stored;
  Save(stored);
  // Replaces the entry that Save wrote for curve 0, while the other two stay as saved.
  stored.WriteObject("obj0", Serialization::CTypeSerializer(nullptr));
  // With 1 in curve 0, a kept value differs from both the stored 10 and the default -1. Curve 1
  // moves from 2 to 20, so the null affects its own entry only.
  SetAll(1, 2, 3);
  EXPECT_TRUE(Load(stored));
  EXPECT_EQ(Value(0), 1);
  EXPECT_EQ(Value(1), 20);
}

// Not even a count is stored for an empty list, so the loader must accept its absence here,
// although the same absence fails a complete load of three curves.
TEST(InputObjectsSerialization, EmptyListWritesAndReadsNothing) {
  const CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> none(0);
  CMTInputCurves curves(none, nullptr);
  CMemDataObject stored;
  EXPECT_TRUE(CurveSaver(curves).Serialize(stored));
  EXPECT_EQ(stored.GetCount(), 0);
  EXPECT_TRUE(CurveLoader(curves, nullptr).DeSerialize(stored));
}

// Counts the values the loader hands to the creation callback.
class CCreated : public Core::TIArgCommand<IDynamicPropertyValue*> {
 public:
  // Null values are left out, so a count of 2 stands for two real objects.
  void Execute(IDynamicPropertyValue* value) override {
    if (value != nullptr) ++count;
  }
  int count = 0;
};

TEST(InputObjectsSerialization, CreationCallbackRunsOnCreatedValuesOnly) {
  CoreUtilities::TCollection<CCustomPropertyInfo, IConstCustomPropertyInfo> infos(2);
  CMTInputCustomProperties properties(infos, nullptr);
  using Saver = TInputObjectsSerializer<IDynamicPropertyValue, CMTInputCustomProperties>;
  using Loader = TInputObjectsDeSerializer<IDynamicPropertyValue, CMTInputCustomProperties>;
  properties.Get(0).SetValue(CNumberProperty(5));
  CMemDataObject stored;
  ASSERT_TRUE(Saver(properties).Serialize(stored));
  // Success here also shows that the saver wrote an entry for the second property, on which the
  // test set nothing. Removing it makes the loader meet a missing object.
  EXPECT_TRUE(stored.RemoveValue("obj1"));

  // Complete: obj0 is created from its stored class, obj1 is a default copy; both are prepared.
  CCreated created;
  EXPECT_TRUE(Loader(properties, &created).DeSerialize(stored));
  EXPECT_EQ(created.count, 2);
  std::unique_ptr<IDynamicPropertyValue> loaded(properties.Get(0).CreateValue());
  EXPECT_TRUE(loaded->IsEqual(CNumberProperty(5)));

  // A difference of the same class is applied to a copy of the current value, not a new object.
  CMemDataObject partial;
  // The difference has no count, no "isNull" and no "type", only content under a key made from the
  // class id. obj1 is absent as well, which a difference allows.
  partial.WriteObject("obj0", CWrite([](Serialization::IWriteDataStream& difference) {
                        return difference.WriteObject(Serialization::MakeContentKey(CNumberProperty::ClassId).c_str(),
                                                      CWrite([](Serialization::IWriteDataStream& content) {
                                                        return content.WriteInt("number", 8);
                                                      }));
                      }));
  // The counter stands at 2 from the complete load, so it is cleared to see the second load alone.
  created.count = 0;
  EXPECT_TRUE(Loader(properties, &created).DeSerialize(CPartialView(partial)));
  EXPECT_EQ(created.count, 0);
  loaded.reset(properties.Get(0).CreateValue());
  // 8 in place of the earlier 5 shows that the difference was applied, although the callback never
  // ran.
  EXPECT_TRUE(loaded->IsEqual(CNumberProperty(8)));
}

}  // namespace
}  // namespace Orvel::Audio::Plugin

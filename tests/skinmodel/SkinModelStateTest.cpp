// The skin model's saved state: what it lists, how a restore applies it, old versions, and damaged streams.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/CSkinModelState.h"
#include "SkinEngine/model/CollectionCount.h"
#include "core/runtime/TObjectFactory.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/TStdContainerSerializer.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "math/functions/CConstant.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/support/NonFinite.h"
#include "tests/support/PartialReadView.h"

namespace Orvel::AppEngine {
namespace {

using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureCustomProperty;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::IDynamicPropertyValue;
using OrvelTest::EventCounter;
using Serialization::CMemDataObject;
using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;
using State = CSkinModel::CState;
using Journal = std::vector<std::string>;

// A custom property value with one number, so that restores can be told apart from the empty default.
class NumberProperty : public virtual IDynamicPropertyValue {
 public:
  // A stored value is matched to its class by this string, which GetClassId also reports, so it
  // must differ from the id of every other registered class.
  static constexpr const char* ClassId = "{5A0C2E91-7D43-4B8E-9F21-3C6B8D0E4A17}";
  // The default argument makes the class default-constructible, so an instance can exist before
  // DeSerialize fills in mValue.
  explicit NumberProperty(int value = 0) : mValue(value) {}
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  IDynamicPropertyValue* Clone() const override { return new NumberProperty(mValue); }
  bool IsEqual(const IDynamicPropertyValue& other) const override {
    // A value of another class gives null here and compares unequal. The base is virtual, so a
    // static_cast down from it would not compile.
    const auto* number = dynamic_cast<const NumberProperty*>(&other);
    return number != nullptr && number->mValue == mValue;
  }
  const char* GetClassId() const override { return ClassId; }
  // Must use the same key as DeSerialize, or a stored number is not found again.
  bool Serialize(IWriteDataStream& writer) const override { return writer.WriteInt("number", mValue); }
  bool DeSerialize(const IReadDataStream& reader) override { return reader.ReadInt("number", mValue); }
  int mValue;
};
// Runs during static initialization, before any test. A restore into an empty state has to create
// the property from its stored class id, which needs this registration.
const Runtime::TObjectFactoryRegistration<NumberProperty, IDynamicPropertyValue> gNumberProperty;

// Returns -1 for a value of another class, which is how the tests recognize the empty default.
// Numbers used in tests must therefore not be -1.
int NumberOf(const IDynamicPropertyValue& value) {
  const auto* number = dynamic_cast<const NumberProperty*>(&value);
  return number != nullptr ? number->mValue : -1;
}

// A count-settable collection that journals its counts.
class FakeCollection : public virtual DataModel::ICollection {
 public:
  explicit FakeCollection(Journal& journal) : mJournal(journal) {}
  int GetCount() const override { return mCount; }
  void SetCount(int count) override {
    // Journaled even when the count is unchanged, so a redundant call by the model shows up as an
    // extra entry.
    mJournal.push_back("count " + std::to_string(count));
    mCount = count;
    // Raised after mCount is stored, so that a listener asking for the count gets the new one.
    mItemsChanged.Notify();
  }
  Core::TIArgEventProvider<int>& GetCountChangedEvent() override { return mCountChanged; }
  Core::IEventProvider& GetItemsChangedEvent() override { return mItemsChanged; }
  void Disconnect() override {}
  // Public so that tests can set a starting count directly, without a journal entry or an event.
  // An entry in the journal then proves that SetCount was called.
  int mCount = 0;

 private:
  Journal& mJournal;
  Core::TArgEventProvider<int> mCountChanged;
  Core::CEventProvider mItemsChanged;
};

// Adapts a lambda to the serialization interface, so a test can build nested stream children by
// hand, including ones the real serializers would not write. Lambdas that capture by reference are
// fine as long as the captured objects live through the WriteObject call.
class WriterOf : public virtual Serialization::ISerialize {
 public:
  explicit WriterOf(std::function<bool(IWriteDataStream&)> write) : mWrite(std::move(write)) {}
  bool Serialize(IWriteDataStream& writer) const override { return mWrite(writer); }

 private:
  std::function<bool(IWriteDataStream&)> mWrite;
};

// The reading counterpart of WriterOf. Results leave through variables the lambda captures by
// reference, since DeSerialize itself reports just success or failure.
class ReaderOf : public virtual Serialization::IDeSerialize {
 public:
  explicit ReaderOf(std::function<bool(const IReadDataStream&)> read) : mRead(std::move(read)) {}
  bool DeSerialize(const IReadDataStream& reader) override { return mRead(reader); }

 private:
  std::function<bool(const IReadDataStream&)> mRead;
};

// Writes a state's lists under a chosen version (none when negative).
bool WriteState(IWriteDataStream& writer, const State& state, int version) {
  // The version changes this number and nothing else: the lists below are written in full whatever
  // it is. A stream marked version 1 thus still holds counts and properties, and a test can see
  // whether the reader ignores them.
  if (version >= 0) writer.WriteInt("version", version);
  using Serialization::TStdContainerSerializer;
  // The second argument is the key prefix within a list: "p" gives "pCount", "p0", "p1" and so on.
  // Params and properties can share "p", as can the other pairs, because each list is written into
  // a child object of its own.
  const TStdContainerSerializer<State::Params> params(state.mParams, "p");
  const TStdContainerSerializer<State::Curves> curves(state.mCurves, "c");
  const TStdContainerSerializer<State::Strings> strings(state.mStrings, "s");
  const TStdContainerSerializer<State::Counts> counts(state.mCollectionCounts, "c");
  const TStdContainerSerializer<State::Properties> properties(state.mProperties, "p");
  const TStdContainerSerializer<State::Surfaces> surfaces(state.mSurfaces, "s");
  // The chain stops at the first list that fails to write and returns false, leaving the later
  // ones out. The child names are the ones the model's own reader looks for.
  return writer.WriteObject("params", params) && writer.WriteObject("curves", curves) &&
         writer.WriteObject("surfaces", surfaces) && writer.WriteObject("strings", strings) &&
         writer.WriteObject("collectionCounts", counts) && writer.WriteObject("properties", properties);
}

// A model with persistent parameters "b" and "a" (range 0..10, default 1), a curve, a string, a custom property
// and a collection "list", and a parameter "loose" that is not persistent.
class SkinModelState : public ::testing::Test {
 protected:
  void SetUp() override {
    // "b" goes in before "a" so that the sorted order checked later cannot come from the order of
    // adding.
    mB = AddParam("b");
    mA = AddParam("a");
    mLoose = AddParam("loose");
    // The final 1 in the Add calls hands the object to the model, which deletes it. The fixture's
    // pointers just observe and are dangling after TearDown.
    mCurve = new CCaptureCurve();
    mModel.AddCurve("curve", mCurve, 1, 1);
    mText = new CCaptureString();
    mText->GetInfo().SetDefaultText("plain");
    mModel.AddString("text", mText, 1, 1);
    mProperty = new CCaptureCustomProperty();
    mModel.AddCustomProperty("property", mProperty, 1, 1);
    mList = new FakeCollection(mJournal);
    mModel.AddCollection("list", static_cast<DataModel::ICollection*>(mList), 1);
    // "loose" is left out on purpose, so a restore must neither list it nor touch it.
    for (const char* id : {"b", "a", "curve", "text", "property", "list"})
      ASSERT_TRUE(mModel.MakePersistent(id, false));
    // These values differ from the defaults (2 and 3 against 1, 7 against 0, "custom" against
    // "plain"), so a restored value can be told from a reset one.
    mA->SetValue(2);
    mB->SetValue(3);
    mCurve->SetValue(Math::CConstantFunction(7));
    mText->SetValue("custom");
    mProperty->SetValue(NumberProperty(11));
    // Written directly instead of through SetCount, which keeps the journal empty at the start of
    // a test.
    mList->mCount = 2;
  }
  void TearDown() override { mModel.Clear(); }

  CCaptureParam* AddParam(const char* id) {
    auto* param = new CCaptureParam();
    // The range is set before the value, because a parameter clamps its value to its range.
    param->GetInfo().SetMax(10);
    param->GetInfo().SetDefault(1);
    param->SetValue(1);
    mModel.AddParam(id, param, 1, 1);
    return param;
  }

  // Each value here differs from both the set-up value and the default, so an object that a
  // restore or reset passes over is noticed. The parameter "loose" is not touched.
  void ChangeEverything() {
    mA->SetValue(9);
    mB->SetValue(9);
    mCurve->SetValue(Math::CConstantFunction(-1));
    mText->SetValue("changed");
    mProperty->SetValue(NumberProperty(99));
    mList->mCount = 5;
  }

  void ExpectSetUpValues() {
    EXPECT_EQ(mA->GetValue(), 2);
    EXPECT_EQ(mB->GetValue(), 3);
    // The curve is constant, so one sample at any position is enough to identify it.
    EXPECT_EQ(mCurve->GetValue().GetValue(0.5), 7);
    EXPECT_STREQ(mText->GetValue(), "custom");
    EXPECT_EQ(NumberOf(mProperty->GetValue()), 11);
    EXPECT_EQ(mList->GetCount(), 2);
  }

  // Leaves out the collection, which has no default count to return to; callers check its count
  // themselves.
  void ExpectDefaults() {
    EXPECT_EQ(mA->GetValue(), 1);
    EXPECT_EQ(mB->GetValue(), 1);
    EXPECT_EQ(mCurve->GetValue().GetValue(0.5), 0);  // flat at the y axis default
    EXPECT_STREQ(mText->GetValue(), "plain");
    EXPECT_EQ(NumberOf(mProperty->GetValue()), -1);  // the empty value
  }

  // Reads a model stream whose "state" child holds the given state written under version.
  bool Load(const State& state, int version, bool partial) {
    CMemDataObject stream;
    // The state is nested under "state" because that is the child the model reads. WriteState, not
    // the model, writes it, which gives the test control of the version and of entries the model
    // would never list itself.
    stream.WriteObject("state", WriterOf([&](IWriteDataStream& w) { return WriteState(w, state, version); }));
    // The view presents the same data as an incomplete stream. The model then keeps what the
    // stream does not hold, where a complete one makes it reset.
    if (partial) return mModel.DeSerialize(OrvelTest::CPartialView(stream));
    return mModel.DeSerialize(stream);
  }

  // Declared before mModel so that it is destroyed after it: the collection the model owns keeps a
  // reference to this journal.
  Journal mJournal;
  CSkinModel mModel{nullptr, nullptr, nullptr};
  CCaptureParam* mA = nullptr;
  CCaptureParam* mB = nullptr;
  CCaptureParam* mLoose = nullptr;
  CCaptureCurve* mCurve = nullptr;
  CCaptureString* mText = nullptr;
  CCaptureCustomProperty* mProperty = nullptr;
  FakeCollection* mList = nullptr;
};

TEST_F(SkinModelState, EntriesAreSortedByNameAndWrittenUnderVersionThree) {
  State state;
  mModel.GetState(state);
  // Two, not three: "loose" is not persistent and so not part of the state.
  ASSERT_EQ(state.mParams.size(), 2u);
  EXPECT_STREQ(state.mParams.front().mName.GetText(), "a");
  EXPECT_STREQ(state.mParams.back().mName.GetText(), "b");
  ASSERT_EQ(state.mCollectionCounts.size(), 1u);
  // A count is listed under the collection's id with ".count" appended, and a restore strips that
  // suffix to find the collection.
  EXPECT_STREQ(state.mCollectionCounts.front().mName.GetText(), "list.count");
  EXPECT_EQ(state.mCollectionCounts.front().mValue, 2);

  // From here the stream is read by hand along state, params and p0, not through the model, so the
  // stored layout itself is checked and a matching mistake in writer and reader cannot hide.
  CMemDataObject stream;
  ASSERT_TRUE(mModel.Serialize(stream));
  int version = 0;
  int count = 0;
  std::string first;
  double value = 0;
  ReaderOf item([&](const IReadDataStream& r) {
    // ReadString hands over an array that the caller must free with delete[]. Starting from null
    // keeps the check and the delete valid if nothing is read.
    char* name = nullptr;
    const bool read = r.ReadString("name", name) && r.ReadDouble("value", value);
    first = name != nullptr ? name : "";
    delete[] name;
    return read;
  });
  // The readers are built from the inside out, since each one captures the next by reference and
  // must not outlive it.
  ReaderOf params([&](const IReadDataStream& r) { return r.ReadInt("pCount", count) && r.ReadObject("p0", item); });
  ReaderOf probe(
      [&](const IReadDataStream& r) { return r.ReadInt("version", version) && r.ReadObject("params", params); });
  ASSERT_TRUE(stream.ReadObject("state", probe));
  EXPECT_EQ(version, 3);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(first, "a");
  EXPECT_EQ(value, 2);
}

TEST_F(SkinModelState, RoundTripRestoresEveryValueAndPausesAnEnabledModel) {
  // One stream per round is read three times: over equal values, over changed ones and over equal
  // ones again. Reading must therefore leave the stream intact.
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    mModel.SetEnabled(enabled);
    CMemDataObject stream;
    ASSERT_TRUE(mModel.Serialize(stream));
    ASSERT_TRUE(mModel.DeSerialize(stream));
    ExpectSetUpValues();

    ChangeEverything();
    // Created after the first load, so it counts the events of the next one alone.
    EventCounter enableChanged(*mModel.GetEnableChangedEvent());
    ASSERT_TRUE(mModel.DeSerialize(stream));
    ExpectSetUpValues();
    // An enabled model is switched off for the load and on again afterwards, which makes two
    // events. A disabled one has nothing to switch and stays silent.
    EXPECT_EQ(enableChanged.Count(), enabled ? 2 : 0);
    EXPECT_EQ(mModel.IsEnabled(), enabled);
    ASSERT_TRUE(mModel.DeSerialize(stream));  // and again over equal values
  }
}

TEST_F(SkinModelState, FullLoadResetsWhatItDoesNotNamePartialLoadKeepsIt) {
  State onlyA;
  onlyA.mParams.emplace_back("a", 4.0);
  // Partial: "a" goes from 2 to 4 and everything the state does not name keeps its set-up value.
  ASSERT_TRUE(Load(onlyA, 3, true));
  EXPECT_EQ(mA->GetValue(), 4);
  EXPECT_EQ(mB->GetValue(), 3);
  EXPECT_STREQ(mText->GetValue(), "custom");
  EXPECT_EQ(NumberOf(mProperty->GetValue()), 11);

  mList->mCount = 2;
  // The same state as a complete stream: "a" is again 4, but "b" falls from 3 to its default 1,
  // and the curve, string and property are reset as well.
  ASSERT_TRUE(Load(onlyA, 3, false));
  EXPECT_EQ(mA->GetValue(), 4);
  EXPECT_EQ(mB->GetValue(), 1);
  EXPECT_EQ(mCurve->GetValue().GetValue(0.5), 0);
  EXPECT_STREQ(mText->GetValue(), "plain");
  EXPECT_EQ(NumberOf(mProperty->GetValue()), -1);
  EXPECT_EQ(mList->GetCount(), 2);  // a collection the state does not name keeps its count
}

TEST_F(SkinModelState, CountsAreSetBeforeAnyValue) {
  // Writes to the same journal as the collection, which makes the order of the two kinds of change
  // visible.
  const EventCounter aChanged(mA->GetValueChangedEvent(), [this] { mJournal.emplace_back("value a"); });
  State state;
  state.mParams.emplace_back("a", 6.0);
  state.mCollectionCounts.emplace_back("list.count", 3);
  // Drops whatever was journaled before, so that the comparison below covers the restore alone.
  mJournal.clear();
  // Both entries are real changes, count 2 to 3 and value 2 to 6, so both must appear. Setting the
  // count first matters because a new count can change which values exist or apply.
  mModel.SetState(state, true);
  EXPECT_EQ(mJournal, (Journal{"count 3", "value a"}));
  // The value is equal too, so its change event stays silent and the journal does not grow.
  mModel.SetState(state, true);  // an equal count is not set again
  EXPECT_EQ(mJournal, (Journal{"count 3", "value a"}));
}

TEST_F(SkinModelState, OlderVersionsReadOnlyTheirListsFromCompleteStreams) {
  State stored;
  stored.mParams.emplace_back("a", 5.0);
  stored.mCollectionCounts.emplace_back("list.count", 4);
  stored.mProperties.emplace_back("property", new NumberProperty(42));
  // For complete streams, no version and version 1 give values only: the count stays 2 and the
  // unread property is reset to -1. Version 2 adds the counts (4) and version 3 the properties
  // (42). A partial stream is read in full whatever its version says.
  const struct {
    int version;  // -1: none written
    bool partial;
    int count;
    int property;
  } cases[] = {{-1, false, 2, -1}, {1, false, 2, -1}, {2, false, 4, -1},
               {3, false, 4, 42},  {-1, true, 4, 42}, {1, true, 4, 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << (c.partial ? " partial" : ""));
    // Start values are put back for each case. Otherwise the 4 left by the version 2 case would
    // let the version 3 case pass without its count being read.
    mList->mCount = 2;
    mProperty->SetValue(NumberProperty(11));
    EXPECT_TRUE(Load(stored, c.version, c.partial));
    EXPECT_EQ(mA->GetValue(), 5);
    EXPECT_EQ(mList->GetCount(), c.count);
    EXPECT_EQ(NumberOf(mProperty->GetValue()), c.partial ? 42 : c.property);
  }
}

TEST_F(SkinModelState, BadCountsAreClampedAndNonFiniteValuesSkipped) {
  // A negative count becomes 0, one above the limit becomes kMaxCollectionCount, and 3 passes
  // through unchanged. The limit keeps a damaged stream from asking for a huge collection.
  const struct {
    int stored;
    int applied;
  } counts[] = {{-5, 0}, {2000000000, kMaxCollectionCount}, {3, 3}};
  for (const auto& c : counts) {
    State state;
    state.mCollectionCounts.emplace_back("list.count", c.stored);
    ASSERT_TRUE(Load(state, 3, true));
    EXPECT_EQ(mList->GetCount(), c.applied) << c.stored;
  }

  for (double bad : {kNaN, kInf, -kInf}) {
    State state;
    state.mParams.emplace_back("a", bad);
    state.mParams.emplace_back("b", 8.0);
    // Set to 2, not the default 1, so that a skipped value can be told from a reset one.
    mA->SetValue(2);
    // A complete load, and still successful: a non-finite number costs its own entry, not the
    // stream. The 8 for "b", listed after it, is applied.
    EXPECT_TRUE(Load(state, 3, false));
    EXPECT_EQ(mA->GetValue(), 2) << bad;  // named, so not reset either
    EXPECT_EQ(mB->GetValue(), 8) << bad;
  }
}

TEST_F(SkinModelState, EntriesForObjectsThatAreNotPersistentOfThatKindAreSkipped) {
  State state;
  state.mParams.emplace_back("loose", 7.0);
  state.mParams.emplace_back("text", 7.0);  // a string, not a parameter
  state.mParams.emplace_back("a", 7.0);
  state.mStrings.emplace_back("missing", "x");
  state.mCurves.emplace_back("curve", nullptr);        // stored as null: named, so kept as it is
  state.mCollectionCounts.emplace_back("a.count", 9);  // a parameter, not a collection
  state.mCollectionCounts.emplace_back("abc", 9);      // shorter than the suffix: the empty id
  // Entries that match nothing are passed over without failing the load, and the valid "a" among
  // them is still applied.
  EXPECT_TRUE(Load(state, 3, false));
  EXPECT_EQ(mLoose->GetValue(), 1);
  EXPECT_EQ(mA->GetValue(), 7);
  // The one persistent parameter not named in any list, so the complete load resets it from 3 to
  // 1.
  EXPECT_EQ(mB->GetValue(), 1);
  EXPECT_STREQ(mText->GetValue(), "custom");  // named in a list, if the wrong one: not reset
  EXPECT_EQ(mCurve->GetValue().GetValue(0.5), 7);
  // Proves that SetCount was not called at all, which a check of the count alone would not show if
  // the same number had been set again.
  EXPECT_EQ(mJournal, Journal{});
}

TEST_F(SkinModelState, DamagedCompleteStreamsResetToDefaultsAndFail) {
  // Each function fills one stream, which is then read twice below, first as complete and then as
  // partial.
  const std::function<void(CMemDataObject&)> streams[] = {
      [](CMemDataObject&) {},  // no "state" child
      [](CMemDataObject& s) { s.WriteInt("state", 3); },
      [](CMemDataObject& s) {  // a curve of a class nobody registered
        s.WriteObject("state", WriterOf([](IWriteDataStream& w) {
                        State state;
                        // A valid entry ahead of the damage. The complete read must still end with
                        // "a" at its default 1, so nothing of a failed state is applied.
                        state.mParams.emplace_back("a", 6.0);
                        if (!WriteState(w, state, 3)) return false;
                        const WriterOf curve([](IWriteDataStream& c) {
                          return c.WriteString("name", "curve") &&
                                 c.WriteObject("value", WriterOf([](IWriteDataStream& v) {
                                                 return v.WriteBool("isNull", false) &&
                                                        v.WriteString("type", "{unknown}");
                                               }));
                        });
                        const WriterOf curves(
                            [&](IWriteDataStream& l) { return l.WriteInt("cCount", 1) && l.WriteObject("c0", curve); });
                        // Writes "curves" a second time to replace the valid list that WriteState
                        // stored under that key.
                        return w.WriteObject("curves", curves);
                      }));
      },
      [](CMemDataObject& s) {  // a list without its count
        s.WriteObject("state", WriterOf([](IWriteDataStream& w) {
                        State state;
                        if (!WriteState(w, state, 3)) return false;
                        // Replaces the string list with an empty object, so the key for its count
                        // is absent while the child itself exists.
                        return w.WriteObject("strings", WriterOf([](IWriteDataStream&) { return true; }));
                      }));
      },
  };
  int index = 0;
  for (const auto& fill : streams) {
    SCOPED_TRACE(index++);
    ChangeEverything();
    CMemDataObject stream;
    fill(stream);
    EXPECT_FALSE(mModel.DeSerialize(stream));
    ExpectDefaults();
    EXPECT_EQ(mList->GetCount(), 5);  // collections keep their counts

    ChangeEverything();
    // The result is not checked, and neither is "a", since one of the streams does hold a value
    // for it. The checks below cover objects that none of the streams name.
    mModel.DeSerialize(OrvelTest::CPartialView(stream));
    EXPECT_EQ(mB->GetValue(), 9);  // a partial stream changes only what it holds
    EXPECT_STREQ(mText->GetValue(), "changed");
  }
}

// ---- the lists on their own

using Curves = State::Curves;

// Counts destructions through a pointer, so the counter must outlive the object. It keeps the
// class id of its base, and the reader therefore treats it as a plain constant function that can
// be refilled in place.
struct Tracked : Math::CConstantFunction {
  Tracked(int* deaths, double value) : CConstantFunction(value), deaths(deaths) {}
  ~Tracked() override { ++*deaths; }
  int* deaths;
};

TEST(NamedTypedPointer, ReadingReplacesRefillsOrClearsTheObject) {
  using Entry = Serialization::TSerializableNamedTypedPointer<Math::IFunction>;
  // Builds one stored entry: a name and a "value" child with the null flag, the class id and the
  // content under a key made from that id. The lambdas capture by copy because the returned writer
  // is used after this call has ended.
  const auto value = [](const char* type, bool isNull) {
    return WriterOf([=](IWriteDataStream& w) {
      w.WriteString("name", "n");
      return w.WriteObject("value", WriterOf([=](IWriteDataStream& v) {
                             if (!v.WriteBool("isNull", isNull)) return false;
                             if (type == nullptr) return true;
                             const WriterOf content([](IWriteDataStream& c) { return c.WriteDouble("value", 4.0); });
                             return v.WriteString("type", type) &&
                                    v.WriteObject(Serialization::MakeContentKey(type).c_str(), content);
                           }));
    });
  };
  // The same class refills the held object (value 1 becomes 4). Null, or an unknown class in a
  // complete stream, deletes it and leaves null, and the unknown class also fails the read. In a
  // partial stream an unknown class is ignored and the object keeps its 1.
  const struct {
    const char* name;
    WriterOf stored;
    bool partial;
    bool result;
    int deaths;
    bool keepsObject;
    bool isNull;
  } cases[] = {
      {"same class", value(Math::CConstantFunction::ClassId, false), false, true, 0, true, false},
      {"null", value(nullptr, true), false, true, 1, false, true},
      {"unknown class", value("{unknown}", false), false, false, 1, false, true},
      {"unknown class, partial", value("{unknown}", false), true, true, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int deaths = 0;
    Math::IFunction* held = new Tracked(&deaths, 1);  // as the entry holds it: no cast after a delete
    Entry entry("old", held);
    CMemDataObject stream;
    c.stored.Serialize(stream);
    const bool read = c.partial ? entry.DeSerialize(OrvelTest::CPartialView(stream)) : entry.DeSerialize(stream);
    EXPECT_EQ(read, c.result);
    EXPECT_STREQ(entry.mName.GetText(), "n");
    EXPECT_EQ(deaths, c.deaths);
    // Compares addresses without following them, since held is dangling in the cases where the
    // object was deleted. It is read below only if it was kept.
    EXPECT_EQ(entry.mValue == held, c.keepsObject);
    EXPECT_EQ(entry.mValue == nullptr, c.isNull);
    if (c.keepsObject) {
      EXPECT_EQ(held->GetValue(0), c.partial ? 1 : 4);
    }
    // Frees the object while deaths is still in scope, because the Tracked destructor writes to
    // it.
    Serialization::DisposeListItem(entry);
  }
}

TEST(NamedValueLists, EmptyListShorterCountAndPartialStreamWithoutCount) {
  const State::Params none;
  CMemDataObject empty;
  ASSERT_TRUE(Serialization::TStdContainerSerializer<State::Params>(none, "p").Serialize(empty));
  EXPECT_EQ(empty.GetCount(), 1);  // only "pCount"
  // Reading a count of 0 must remove the two existing items, not leave them in place.
  State::Params two = {{"x", 1.0}, {"y", 2.0}};
  EXPECT_TRUE(Serialization::TStdContainerDeSerializer<State::Params>(two, "p").DeSerialize(empty));
  EXPECT_TRUE(two.empty());

  // Count 2 into three typed pointers: two refilled, the third dropped with its object.
  int deaths = 0;
  Curves stored = {{"a", new Math::CConstantFunction(1)}, {"b", new Math::CConstantFunction(2)}};
  CMemDataObject two2;
  ASSERT_TRUE(Serialization::TStdContainerSerializer<Curves>(stored, "c").Serialize(two2));
  // "x" and "z" share one counter. After the read a count of 1 means that "z" was deleted and "x"
  // survived.
  Curves three = {
      {"x", new Tracked(&deaths, 0)}, {"y", new Math::CConstantFunction(0)}, {"z", new Tracked(&deaths, 0)}};
  const Math::IFunction* kept = three.front().mValue;
  EXPECT_TRUE(Serialization::TStdContainerDeSerializer<Curves>(three, "c").DeSerialize(two2));
  ASSERT_EQ(three.size(), 2u);
  EXPECT_STREQ(three.back().mName.GetText(), "b");
  EXPECT_EQ(three.back().mValue->GetValue(0), 2);
  EXPECT_EQ(deaths, 1);                   // "z" went with its entry
  EXPECT_EQ(three.front().mValue, kept);  // same class: refilled in place
  EXPECT_EQ(kept->GetValue(0), 1);

  // A partial stream without the count updates the items it holds.
  CMemDataObject onlySecond;
  // Holds a new name for item 1 but neither "cCount" nor a value. The list must stay at two items,
  // and the renamed one must keep its function.
  onlySecond.WriteObject("c1", WriterOf([](IWriteDataStream& w) { return w.WriteString("name", "renamed"); }));
  EXPECT_TRUE(
      Serialization::TStdContainerDeSerializer<Curves>(three, "c").DeSerialize(OrvelTest::CPartialView(onlySecond)));
  ASSERT_EQ(three.size(), 2u);
  EXPECT_STREQ(three.back().mName.GetText(), "renamed");
  EXPECT_EQ(three.back().mValue->GetValue(0), 2);

  // The lists hold raw pointers, so the functions still in them are freed here. The pointer kept
  // is dangling from then on.
  for (Curves* list : {&stored, &three})
    for (auto& entry : *list) Serialization::DisposeListItem(entry);
}

}  // namespace
}  // namespace Orvel::AppEngine

/*
 * Tests how a skin model publishes objects under ids, owns or borrows them, switches them on and
 * off and tracks which are persistent. The fakes append their calls and destruction to a shared
 * Journal, so comparing it with an expected list checks both what happened and in what order.
 * Names and Find look at the model through its dictionaries. In the Add calls with two trailing
 * numbers, the first selects what is published and the last says whether the model takes
 * ownership. Owned fakes write from their destructors, so the Journal must live until the model is
 * cleared or destroyed.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkinEngine/model/CAppNamedObjectsMTProxyFactory.h"
#include "SkinEngine/model/CDynamicObject.h"
#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "core/log/CMemMessageLog.h"
#include "core/loop/IThreadInvoker.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::AppEngine {
namespace {

using CoreUtilities::CMemMessageLog;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CParamInfo;
using OrvelTest::EventCounter;
using Journal = std::vector<std::string>;

// A real parameter whose destructor leaves a trace, which shows whether and when the model deleted
// it.
class TrackedParam : public CCaptureParam {
 public:
  TrackedParam(Journal& journal, std::string name, double min = 0, double max = 10, double value = 5)
      : mJournal(journal), mName(std::move(name)) {
    // The same for every instance and separate from mName, which is used in the journal alone.
    // Companion names such as "Gain Max" are built from this one.
    GetInfo().SetName("Gain");
    GetInfo().SetMin(min);
    GetInfo().SetMax(max);
    GetInfo().SetDefault(value);
    // Comes after the range, because the parameter clamps its value to it.
    SetValue(value);
  }
  ~TrackedParam() override { mJournal.push_back(mName + " destroyed"); }

 private:
  Journal& mJournal;
  std::string mName;
};

// A read-only parameter with its own description.
class ConstParam : public virtual SkinObject::ConstParam {
 public:
  ConstParam(double min, double max) { mInfo.CopyFrom(CParamInfo(2, "Trim", "dB", "", nullptr, min, max, 0)); }
  // One provider serves the value and both capture events, as the tests need no more than
  // something to subscribe to.
  Core::IEventProvider& GetValueChangedEvent() const override { return mChanged; }
  // Fixed, so a companion that reports -12 or 12 must have taken it from the range and not from
  // the value.
  double GetValue() const override { return 0; }
  const DataModel::IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const SkinObject::Info& GetInfo() const override { return mInfo; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mChanged; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mChanged; }
  bool IsCaptured() const override { return false; }
  // Public so that a test can change the range behind the model's back.
  CParamInfo mInfo;
  // Mutable because the const getters above return a non-const reference to it.
  mutable Core::CEventProvider mChanged;
};

// Stands in for a parameter timer proxy: records what the model asks of it.
class FakeTimerProxy : public virtual SkinObject::TimerProxy<SkinObject::ConstParam, SkinObject::Param>,
                       public ConstParam {
 public:
  // The ConstParam base supplies the reading side with a range of 0 to 1; this class adds the
  // writing and timer calls.
  FakeTimerProxy(Journal& journal, std::string name) : ConstParam(0, 1), mJournal(journal), mName(std::move(name)) {}
  ~FakeTimerProxy() override { mJournal.push_back(mName + " destroyed"); }
  void SetValue(double) override {}
  void BeginCapture() override {}
  void EndCapture() override {}
  void UpdateValue() override { mJournal.push_back(mName + " update"); }
  // The flag is journaled as a digit, so switching updates off reads "proxy updates 0".
  void SetUpdateEnabled(bool enabled) override { mJournal.push_back(mName + " updates " + std::to_string(enabled)); }
  void SetRefreshTime(int) override {}
  int GetRefreshTime() const override { return 50; }

 private:
  Journal& mJournal;
  std::string mName;
};

class FakePausable : public DataModel::IDisconnectAndPause {
 public:
  FakePausable(Journal& journal, std::string name) : mJournal(journal), mName(std::move(name)) {}
  ~FakePausable() override { mJournal.push_back(mName + " destroyed"); }
  // Gives "pause 1" for pausing and "pause 0" for resuming.
  void Pause(bool pause) override { mJournal.push_back(mName + " pause " + std::to_string(pause)); }
  void Disconnect() override { mJournal.push_back(mName + " disconnect"); }

 private:
  Journal& mJournal;
  std::string mName;
};

class FakeCollection : public DataModel::ICollection {
 public:
  FakeCollection(Journal& journal, std::string name) : mJournal(journal), mName(std::move(name)) {}
  ~FakeCollection() override { mJournal.push_back(mName + " destroyed"); }
  int GetCount() const override { return mCount; }
  void SetCount(int count) override {
    // Raised with the new count while GetCount still returns the old one; the items event follows
    // once the count is stored. One SetCount therefore raises two events, which matters where a
    // test counts notifications.
    mCountChanged.Notify(count);
    mCount = count;
    mItemsChanged.Notify();
  }
  Core::TIArgEventProvider<int>& GetCountChangedEvent() override { return mCountChanged; }
  Core::IEventProvider& GetItemsChangedEvent() override { return mItemsChanged; }
  void Disconnect() override { mJournal.push_back(mName + " disconnect"); }

 private:
  Journal& mJournal;
  std::string mName;
  int mCount = 0;
  Core::TArgEventProvider<int> mCountChanged;
  Core::CEventProvider mItemsChanged;
};

// Runs commands at once on the calling thread, so results can be checked right after a call with
// no waiting.
class InlineInvoker : public System::IThreadInvoker {
 public:
  bool InvokeSync(Core::ICommand* command, bool owned) override { return Run(command, owned); }
  bool InvokeAsync(Core::ICommand* command, bool owned) override { return Run(command, owned); }

 private:
  static bool Run(Core::ICommand* command, bool owned) {
    command->Execute();
    // With owned set, the invoker is responsible for deleting the command after it has run;
    // otherwise it remains the caller's.
    if (owned) delete command;
    return true;
  }
};

// Returns the ids sorted, so that expectations do not depend on the dictionary's own iteration
// order.
std::vector<std::string> Names(const ISkinDynamicObjectsDictionary& dictionary) {
  std::vector<std::string> names;
  // The iterator is handed over to the caller, and the unique_ptr deletes it.
  std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(dictionary.GetIdIterator());
  for (walk->First(); !walk->IsDone(); walk->Next()) names.emplace_back(walk->Current());
  std::sort(names.begin(), names.end());
  return names;
}

// Returns null both for an unknown id and for an object without the interface I. The false keeps
// failed lookups out of the message log.
template <class I>
I* Find(CSkinModel& model, const char* id) {
  return FindSkinModelObject<I>(&model.GetObjects(), id, false);
}

TEST(SkinModel, WritableParameterWithEveryCompanion) {
  Journal journal;
  CSkinModel model(nullptr, nullptr, nullptr);
  auto* gain = new TrackedParam(journal, "X");
  EXPECT_TRUE(model.AddParam("X", gain, 31, 1));
  // Flags 31 publish the parameter and its four companions. A plain 1, used in later tests,
  // publishes just the id itself.
  EXPECT_EQ(Names(model.GetObjects()), (std::vector<std::string>{"X", "X.default", "X.info", "X.max", "X.min"}));
  EXPECT_EQ(Find<SkinObject::Param>(model, "X"), gain);
  // The companion is the parameter's own description and not a copy, so the addresses match.
  EXPECT_EQ(Find<SkinObject::Info>(model, "X.info"), &gain->GetInfo());

  SkinObject::Param* max = Find<SkinObject::Param>(model, "X.max");
  ASSERT_NE(max, nullptr);
  EXPECT_EQ(max->GetValue(), 10);
  EXPECT_STREQ(max->GetInfo().GetName(), "Gain Max");
  // The companion for a bound is itself practically unbounded, so any new bound can be written
  // through it. Its default is the bound in force when it was added, 10.
  EXPECT_EQ(max->GetInfo().GetMin(), -std::numeric_limits<double>::max());
  EXPECT_EQ(max->GetInfo().GetMax(), std::numeric_limits<double>::max());
  EXPECT_EQ(max->GetInfo().GetDefault(), 10);
  {
    // The block ends the counter's subscription before Clear destroys the companion it listens to.
    EventCounter maxChanged(max->GetValueChangedEvent());
    // Lowers the maximum from 10 to 3. The source's value of 5 no longer fits and is clamped to 3.
    max->SetValue(3);
    EXPECT_EQ(maxChanged.Count(), 1);
  }
  EXPECT_EQ(gain->GetInfo().GetMax(), 3);
  EXPECT_EQ(gain->GetValue(), 3) << "the source re-clamps to its new range";
  EXPECT_EQ(max->GetValue(), 3);

  // Writing to the companions changes the source's description: the minimum goes from 0 to -1 and
  // the default from 5 to 2.
  Find<SkinObject::Param>(model, "X.min")->SetValue(-1);
  Find<SkinObject::Param>(model, "X.default")->SetValue(2);
  EXPECT_EQ(gain->GetInfo().GetMin(), -1);
  EXPECT_EQ(gain->GetInfo().GetDefault(), 2);
  EXPECT_STREQ(Find<SkinObject::ConstParam>(model, "X.default")->GetInfo().GetName(), "Gain Default");

  model.Clear();
  // One entry: the parameter was deleted exactly once, even though five ids led to it or its
  // companions.
  EXPECT_EQ(journal, Journal{"X destroyed"});
  EXPECT_TRUE(Names(model.GetObjects()).empty());
}

TEST(SkinModel, ReadOnlyParameterCompanionsCarryTheirBound) {
  ConstParam trim(-12, 12);
  CSkinModel model(nullptr, nullptr, nullptr);
  // The cast selects the overload for read-only parameters. The final 0 leaves trim with the test,
  // which declares it before the model so that it outlives it.
  EXPECT_TRUE(model.AddParam("T", static_cast<SkinObject::ConstParam*>(&trim), 31, 0));
  EXPECT_EQ(Find<SkinObject::Param>(model, "T.min"), nullptr) << "read-only companions of a read-only source";
  const SkinObject::ConstParam* min = Find<SkinObject::ConstParam>(model, "T.min");
  const SkinObject::ConstParam* max = Find<SkinObject::ConstParam>(model, "T.max");
  ASSERT_NE(min, nullptr);
  ASSERT_NE(max, nullptr);
  EXPECT_EQ(min->GetValue(), -12);
  // A read-only companion has its bound as value, minimum, maximum and default alike, so its range
  // is the single point -12.
  EXPECT_EQ(min->GetInfo().GetMin(), -12);
  EXPECT_EQ(min->GetInfo().GetMax(), -12);
  EXPECT_EQ(min->GetInfo().GetDefault(), -12);
  EXPECT_STREQ(min->GetInfo().GetName(), "Trim Min");
  EXPECT_EQ(max->GetInfo().GetMin(), 12);
  EXPECT_EQ(max->GetInfo().GetDefault(), 12);
  // A later change of the source range reaches the companion.
  EventCounter maxChanged(max->GetValueChangedEvent());
  // The companion follows the source's description: it sends one change event and then reports 6
  // instead of 12.
  trim.mInfo.SetMax(6);
  EXPECT_EQ(maxChanged.Count(), 1);
  EXPECT_EQ(max->GetValue(), 6);
}

TEST(SkinModel, OwnershipRefusedIdsAndDestroyOrder) {
  Journal journal;
  // Declared outside the block so that it outlives the model, which keeps a pointer to it.
  CMemMessageLog log;
  {
    CSkinModel model(nullptr, nullptr, &log);
    // Flags 0: owned but nameless.
    EXPECT_TRUE(model.AddParam("hidden", new TrackedParam(journal, "hidden"), 0, 1));
    EXPECT_TRUE(Names(model.GetObjects()).empty());
    EXPECT_TRUE(model.AddParam("A", new TrackedParam(journal, "first"), 31, 1));
    auto* second = new TrackedParam(journal, "second");
    // The id is refused, but ownership has passed all the same. The caller must not delete second;
    // the model does so in Clear.
    EXPECT_FALSE(model.AddParam("A", second, 31, 1));
    ASSERT_EQ(log.GetEntryCount(), 1);
    EXPECT_STREQ(log.GetEntry(0).text.GetText(),
                 "'A' : this object identifier already exists, use another identifier.");
    EXPECT_NE(Find<SkinObject::Param>(model, "A"), second);
    EXPECT_EQ(Find<SkinObject::Info>(model, "A.info"), &Find<SkinObject::Param>(model, "A")->GetInfo())
        << "a refused object publishes no companion";
    // A borrowed object is left alone.
    TrackedParam borrowed(journal, "borrowed");
    // Borrowed, and declared after the model, so it is destroyed first. Clear has to drop the
    // model's reference to it before this scope ends.
    EXPECT_TRUE(model.AddParam("B", &borrowed, 1, 0));
    model.Clear();
    // Owned objects go in the reverse order of adding, the refused one included. The borrowed one
    // is missing because it is still alive.
    EXPECT_EQ(journal, (Journal{"second destroyed", "first destroyed", "hidden destroyed"}));
    // The model can be filled again.
    EXPECT_TRUE(model.AddParam("A", new TrackedParam(journal, "again"), 1, 1));
  }
  // The borrowed object went first, with its scope; the model destroyed only its own.
  EXPECT_EQ(journal.back(), "again destroyed");
  // Leaving the block destroys locals in reverse order, borrowed before the model, and the model
  // then deletes "again".
  EXPECT_EQ(journal[journal.size() - 2], "borrowed destroyed");
}

TEST(SkinModel, CompanionNameAlreadyTaken) {
  CCaptureParam other;
  DataModel::Objects::CCaptureCurve curve;
  CSkinModel model(nullptr, nullptr, nullptr);
  // Takes the name that the minimum companion of "X" will ask for.
  ASSERT_TRUE(model.AddParam("X.min", &other, 1, 0));
  Journal journal;
  auto* gain = new TrackedParam(journal, "X");
  // False reports that one companion could not be published, yet the parameter and its other
  // companions stay registered.
  EXPECT_FALSE(model.AddParam("X", gain, 31, 1));
  EXPECT_EQ(Find<SkinObject::Param>(model, "X.min"), &other) << "the older object keeps its name";
  // The same five names as after a full success, but "X.min" leads to the older object.
  EXPECT_EQ(Names(model.GetObjects()), (std::vector<std::string>{"X", "X.default", "X.info", "X.max", "X.min"}));

  // Curves stop at the first taken description name.
  ASSERT_TRUE(model.AddParam("K.x_info", &other, 1, 0));
  // "K" itself is published, then "K.x_info" is found taken and "K.y_info" is not tried.
  // Parameters differ: they go on with the remaining companions.
  EXPECT_FALSE(model.AddCurve("K", static_cast<SkinObject::Curve*>(&curve), 3, 0));
  EXPECT_NE(Find<SkinObject::Curve>(model, "K"), nullptr);
  EXPECT_EQ(model.GetObjects().Find("K.y_info"), nullptr);
  // The companions of a refused add are never reached: only an earlier one stays (ASan checks the rest).
  model.Clear();
  // The journal is declared after the model here, so the owned parameter has to be gone before the
  // test ends; Clear sees to that.
  EXPECT_EQ(journal, Journal{"X destroyed"});
}

TEST(SkinModel, EnableSwitchOrder) {
  Journal journal;
  // Outlives the model, so that the model's last notification is seen.
  struct : Core::ICommand {
    // Journals the notification next to the fakes' entries, which shows its place in the sequence.
    void Execute() override { journal->push_back("enable changed"); }
    Journal* journal = nullptr;
  } enabled;
  enabled.journal = &journal;
  {
    CSkinModel model(nullptr, nullptr, nullptr);
    // The listener is not removed again, so it must stay alive through the model's destructor,
    // which still notifies it.
    model.GetEnableChangedEvent()->AddListener(&enabled);
    model.AddPausable(new FakePausable(journal, "link"), 1);
    EXPECT_EQ(journal, Journal{"link pause 1"}) << "paused at once while asleep";
    journal.clear();
    auto* proxy = new FakeTimerProxy(journal, "proxy");
    EXPECT_TRUE(model.AddParam("P", proxy, 1, 1));
    // The proxy has several bases, so its interfaces can sit at different addresses. The cast
    // picks the one that is expected back.
    EXPECT_EQ(model.GetObjects().Find("P")->GetInterface(InterfaceId::kRefreshTime),
              static_cast<Core::IRefreshTime*>(proxy));
    // Flags 0: owned, but neither named nor refreshed.
    EXPECT_TRUE(model.AddParam("Q", new FakeTimerProxy(journal, "silent"), 0, 1));

    model.SetEnabled(true);
    // Proxies are brought up to date first, then links resume, and listeners hear of it last. A
    // listener therefore finds current values and running links.
    EXPECT_EQ(journal, (Journal{"proxy update", "link pause 0", "enable changed"}));
    journal.clear();
    model.SetEnabled(true);
    EXPECT_TRUE(journal.empty()) << "a repeat is silent";
    // Reaches "proxy" alone: "silent" was added with flags 0 and is not among the refreshed
    // proxies.
    model.SetProxyUpdatesEnabled(false);
    EXPECT_EQ(journal, Journal{"proxy updates 0"});
    journal.clear();
  }
  // Destroyed while enabled: disable, disconnect, destroy (newest first).
  EXPECT_EQ(journal, (Journal{"enable changed", "link pause 1", "link disconnect", "silent destroyed",
                              "proxy destroyed", "link destroyed"}));
}

TEST(SkinModel, PersistenceExposureAndRemoval) {
  // Borrowed objects outlive the model's disconnection.
  CCaptureParam x;
  CCaptureParam y;
  CSkinModel model(nullptr, nullptr, nullptr);
  // Makes room for the values 1 and 2 set below, since a change event needs the value to really
  // change.
  x.GetInfo().SetMax(10);
  y.GetInfo().SetMax(10);
  ASSERT_TRUE(model.AddParam("X", &x, 1, 0));
  ASSERT_TRUE(model.AddParam("Y", &y, 1, 0));
  EventCounter persistent(model.GetPersistentChangedEvent());
  EventCounter reported(model.GetReportedChangedEvent());

  // The second argument decides whether changes are also reported: true for "X", false for "Y".
  EXPECT_TRUE(model.MakePersistent("X", true));
  // A refused repeat must not subscribe a second time, or the next change of "X" would be counted
  // twice.
  EXPECT_FALSE(model.MakePersistent("X", true)) << "already persistent";
  EXPECT_TRUE(model.MakePersistent("Y", false));
  EXPECT_FALSE(model.MakePersistent("absent", true));
  EXPECT_FALSE(model.MakePersistent(nullptr, true));
  x.SetValue(1);
  // Take returns the count and starts again from zero, so each check covers just the change before
  // it.
  EXPECT_EQ(persistent.Take(), 1) << "subscribed once";
  EXPECT_EQ(reported.Take(), 1);
  y.SetValue(1);
  EXPECT_EQ(persistent.Take(), 1);
  // "Y" is persistent but not reported, so its change reaches one event and not the other.
  EXPECT_EQ(reported.Take(), 0);

  EXPECT_TRUE(model.Expose("X"));
  EXPECT_FALSE(model.Expose("X"));
  EXPECT_FALSE(model.Expose("absent"));
  EXPECT_EQ(Names(model.GetExposedObjects()), std::vector<std::string>{"X"});
  EXPECT_EQ(Names(model.GetPersistentObjects()), (std::vector<std::string>{"X", "Y"}));

  // Unknown and null ids are ignored and leave the dictionaries as they were.
  model.RemoveObject("absent");
  model.RemoveObject(nullptr);
  EXPECT_EQ(Names(model.GetObjects()), (std::vector<std::string>{"X", "Y"}));
  // Removes "X" from the object, exposed and persistent dictionaries together and ends its
  // subscriptions. The parameter is borrowed, so the test can still change it to prove the
  // silence.
  model.RemoveObject("X");
  x.SetValue(2);
  EXPECT_EQ(persistent.Take(), 0);
  EXPECT_EQ(reported.Take(), 0);
  EXPECT_EQ(Names(model.GetObjects()), std::vector<std::string>{"Y"});
  EXPECT_TRUE(Names(model.GetExposedObjects()).empty());
  EXPECT_EQ(Names(model.GetPersistentObjects()), std::vector<std::string>{"Y"});

  // Disconnect unsubscribes from what stays persistent.
  model.Disconnect();
  // "Y" is still listed as persistent; Disconnect ends the notifications without removing the
  // entry.
  y.SetValue(2);
  EXPECT_EQ(persistent.Take(), 0);
}

TEST(SkinModel, LookupsThroughTheModelsDictionaries) {
  CMemMessageLog log;
  ConstParam trim(-12, 12);
  CSkinModel model(nullptr, nullptr, &log);
  ASSERT_TRUE(model.AddParam("R", static_cast<SkinObject::ConstParam*>(&trim), 1, 0));
  ASSERT_TRUE(model.MakePersistent("R", false));
  // "R" exists but is registered read-only, so asking for the writable interface fails and logs
  // the first entry.
  EXPECT_EQ(FindSkinModelObject<SkinObject::Param>(&model.GetObjects(), "R", true), nullptr);
  EXPECT_NE(FindSkinModelObject<SkinObject::ConstParam>(&model.GetObjects(), "R", true), nullptr);
  EXPECT_EQ(FindSkinModelObject<SkinObject::String>(&model.GetObjects(), "none", true), nullptr);
  EXPECT_EQ(FindSkinModelObject<SkinObject::Param>(&model.GetObjects(), "R", false), nullptr);
  // The persistent dictionary does not log failed lookups, even when asked to.
  EXPECT_EQ(FindSkinModelObject<SkinObject::Param>(&model.GetPersistentObjects(), "R", true), nullptr);
  EXPECT_EQ(FindSkinModelObject<SkinObject::Param>(&model.GetPersistentObjects(), "none", true), nullptr);
  // Five lookups fail, but two are logged: the wrong type and the missing id in the object
  // dictionary. The others passed false or used the persistent dictionary.
  ASSERT_EQ(log.GetEntryCount(), 2);
  EXPECT_STREQ(log.GetEntry(0).text.GetText(), "R: Unknown parameter identifier (wrong object type).");
  EXPECT_STREQ(log.GetEntry(1).text.GetText(), "none: Unknown identifier (object does not exist).");
  // Returns the log that was set before, which lets a caller put it back later.
  EXPECT_EQ(model.SetMessageLog(nullptr), &log);
}

TEST(SkinModel, FallbacksAndName) {
  CSkinModel model(nullptr, nullptr, nullptr);
  EXPECT_STREQ(model.GetName(), "");
  model.SetName("editor");
  EXPECT_STREQ(model.GetName(), "editor");
  const SkinObject::Info& info = model.GetParamNotFound().GetInfo();
  EXPECT_STREQ(info.GetName(), "?");
  EXPECT_STREQ(info.GetUnit(), "?");
  EXPECT_STREQ(info.GetDescription(), "Parameter not found");
  EXPECT_EQ(info.GetType(), 2);
  EXPECT_EQ(model.GetParamNotFound().GetValue(), 0);
  EXPECT_STREQ(model.GetCurveNotFound().GetInfo().GetDescription(), "Curve not found");
  EXPECT_STREQ(model.GetCurveNotFound().GetInfo().GetXInfo().GetUnit(), "?");
  EXPECT_STREQ(model.GetSurfaceNotFound().GetInfo().GetDescription(), "Surface not found");
  EXPECT_STREQ(model.GetSurfaceNotFound().GetInfo().GetZInfo().GetName(), "?");
  EXPECT_STREQ(model.GetStringNotFound().GetValue(), "?");
  EXPECT_STREQ(model.GetStringNotFound().GetInfo().GetDescription(), "String not found");
  EXPECT_STREQ(model.GetActionNotFound().GetInfo().GetDescription(), "Action not found");
  EXPECT_STREQ(model.GetActionNotFound().GetInfo().GetName(), "?");
}

TEST(SkinModel, OtherKindsAndNullInput) {
  Journal journal;
  DataModel::Objects::CCaptureSurface surface;
  DataModel::Objects::CCaptureString text;
  CSkinModel model(nullptr, nullptr, nullptr);
  // The cast registers the surface through its read-only interface, which is why the writable
  // lookup below finds nothing although the object itself could be changed.
  EXPECT_TRUE(model.AddSurface("S", static_cast<SkinObject::ConstSurface*>(&surface), 3, 0));
  EXPECT_EQ(Names(model.GetObjects()), (std::vector<std::string>{"S", "S.x_info", "S.y_info", "S.z_info"}));
  EXPECT_EQ(Find<SkinObject::Surface>(model, "S"), nullptr) << "registered read-only";

  EXPECT_TRUE(model.AddString("T", static_cast<SkinObject::String*>(&text), 3, 0));
  EXPECT_EQ(Find<SkinObject::String>(model, "T"), &text);
  EXPECT_EQ(model.GetObjects().Find("T.info"), nullptr) << "strings have no companions";

  auto* play = new DataModel::Objects::CAction();
  EXPECT_TRUE(model.AddAction("play", static_cast<DataModel::Objects::IConstAction*>(play), 1));
  EXPECT_EQ(Find<DataModel::Objects::IConstAction>(model, "play"), play);

  // Null ids and null objects: false, nothing named, an owned object still taken.
  EXPECT_FALSE(model.AddParam(nullptr, new TrackedParam(journal, "nameless"), 31, 1));
  // With flags 0 no name is needed, so a null id is no failure.
  EXPECT_TRUE(model.AddParam(nullptr, new TrackedParam(journal, "unnamed"), 0, 1));
  EXPECT_FALSE(model.AddParam("N", static_cast<CCaptureParam*>(nullptr), 31, 1));
  // Passes 0 because the model already owns play; a second transfer would have it deleted twice.
  EXPECT_FALSE(model.AddAction(nullptr, static_cast<DataModel::Objects::IConstAction*>(play), 0));
  // Null is accepted and ignored by these three calls, so Clear has nothing extra to disconnect or
  // delete.
  model.AddPausable(nullptr, 1);
  model.AddDisconnectable(nullptr, 1);
  model.AddOwned(nullptr);
  EXPECT_EQ(model.GetObjects().Find("N"), nullptr);
  model.Clear();
  EXPECT_EQ(journal, (Journal{"unnamed destroyed", "nameless destroyed"}));
}

TEST(SkinModel, CollectionsAreNamedDisconnectedAndPersistentThroughTheirCount) {
  Journal journal;
  {
    CSkinModel model(nullptr, nullptr, nullptr);
    auto* bank = new FakeCollection(journal, "bank");
    auto* each = new FakeCollection(journal, "each");
    EXPECT_TRUE(model.AddCollection("bank", bank, 1));
    // The cast registers "each" as read-only, so it is found through IConstCollection and not
    // through ICollection.
    EXPECT_TRUE(model.AddCollection("each", static_cast<DataModel::IConstCollection*>(each), 1));
    // A null collection is refused and the existing "bank" keeps its entry.
    EXPECT_FALSE(model.AddCollection("bank", static_cast<DataModel::IConstCollection*>(nullptr), 1));
    EXPECT_EQ(Find<DataModel::ICollection>(model, "bank"), bank);
    EXPECT_EQ(Find<DataModel::IConstCollection>(model, "bank"), bank);
    EXPECT_EQ(Find<DataModel::ICollection>(model, "each"), nullptr) << "registered read-only";
    EXPECT_NE(Find<DataModel::IConstCollection>(model, "each"), nullptr);

    EventCounter persistent(model.GetPersistentChangedEvent());
    EXPECT_TRUE(model.MakePersistent("bank", true));
    EXPECT_TRUE(model.MakePersistent("each", true)) << "persistent, but with no change source";
    bank->SetCount(3);
    // SetCount raises a count event and an items event, yet the model passes on one, so it listens
    // to just one of them.
    EXPECT_EQ(persistent.Count(), 1);
    model.Disconnect();
    // Disconnection runs in the order of adding, whereas destruction below runs in reverse.
    EXPECT_EQ(journal, (Journal{"bank disconnect", "each disconnect"}));
    journal.clear();
  }
  // No further "disconnect" entries: the destructor does not disconnect again what Disconnect has
  // already handled.
  EXPECT_EQ(journal, (Journal{"each destroyed", "bank destroyed"}));
}

TEST(SkinModel, StringProxiesForOtherThreads) {
  InlineInvoker invoker;
  DataModel::Objects::CCaptureString text;
  text.SetValue("hello");
  CCaptureParam gain;
  // The second argument is the invoker through which proxies write to the model's objects.
  CSkinModel model(nullptr, &invoker, nullptr);
  ASSERT_TRUE(model.AddString("T", static_cast<SkinObject::String*>(&text), 1, 0));
  ASSERT_TRUE(model.AddParam("G", &gain, 1, 0));
  CAppNamedObjectsMTProxyFactory factory(model, nullptr);
  // These lookups return null in turn for an object that is no string, an unknown id, an interface
  // other than a string's and a null interface id.
  EXPECT_EQ(factory.Create("G", InterfaceId::kParam), nullptr) << "strings only";
  EXPECT_EQ(factory.Create("absent", InterfaceId::kString), nullptr);
  EXPECT_EQ(factory.Create("T", InterfaceId::kCurve), nullptr);
  EXPECT_EQ(factory.Create("T", nullptr), nullptr);

  // Create returns an untyped pointer that the caller owns. The cast has to name the interface
  // that was asked for, or the pointer is misread.
  std::unique_ptr<SkinObject::String> proxy(
      static_cast<SkinObject::String*>(factory.Create("T", InterfaceId::kString)));
  ASSERT_NE(proxy, nullptr);
  EXPECT_STREQ(proxy->GetValue(), "hello");
  // The write goes through the invoker, which runs it at once, so the source string has changed by
  // the next line.
  proxy->SetValue("world");
  EXPECT_STREQ(text.GetValue(), "world");
  std::unique_ptr<SkinObject::ConstString> reader(
      static_cast<SkinObject::ConstString*>(factory.Create("T", InterfaceId::kConstString)));
  ASSERT_NE(reader, nullptr);
  EXPECT_STREQ(reader->GetValue(), "world");

  CSkinModel noInvoker(nullptr, nullptr, nullptr);
  ASSERT_TRUE(noInvoker.AddString("T", static_cast<SkinObject::String*>(&text), 1, 0));
  CAppNamedObjectsMTProxyFactory orphan(noInvoker, nullptr);
  // The string exists and the interface fits, so the null comes from the missing invoker alone.
  EXPECT_EQ(orphan.Create("T", InterfaceId::kString), nullptr) << "no thread to write on";
}

}  // namespace
}  // namespace Orvel::AppEngine

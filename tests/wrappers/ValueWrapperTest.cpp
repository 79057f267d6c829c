/*
 * Checks the wrappers that present an owner's getter and setter as one double value with change
 * and capture events. A write is converted to the setter's type and passed to the owner; a read
 * calls the getter and converts back to double. Notifications come from the wrapper itself or,
 * when it is given the owner's event providers, are relayed from them. Disconnect cuts both paths,
 * after which reads give the default of the wrapper's description. The sub-struct variant does the
 * same for one member of a struct that the owner hands out whole.
 */
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/events/CMTEventProvider.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/wrappers/TCaptureValueSubStructWrapper.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/NonFinite.h"
#include "tests/wrappers/WrapperFakes.h"

namespace Orvel::DataModel {
namespace {

using Objects::CParamInfo;
using Objects::CStringInfo;
using Objects::IConstParamInfo;
using Objects::IConstStringInfo;
using OrvelTest::CountingProvider;
using OrvelTest::EMode;
using OrvelTest::EventCounter;
using OrvelTest::FakeOwner;

// TGet is what the getter returns and TSet what the setter takes; they differ where an enum is
// read but written as int. The counting provider makes each subscription and removal visible.
template <class TGet, class TSet = TGet>
using Wrapper = TCaptureValueWrapper<FakeOwner, IConstParamInfo, CParamInfo, TGet, TSet, CountingProvider>;

// As bool, everything but zero and NaN is true; the value does not pass through int, so -0.5 is
// true though its int is 0. As int, the fraction is cut towards zero, and whatever then does not
// fit becomes INT_MIN: 2147483647.9 is cut to INT_MAX and fits, 2147483648.0 does not. A bare C++
// cast would be undefined for NaN and for values out of range.
TEST(ValueConversion, OneRuleForEveryWrite) {
  struct Case {
    double v;
    bool asBool;
    int asInt;
  } cases[] = {
      {0.25, true, 0},
      {0.0, false, 0},
      {-0.0, false, 0},
      {-0.5, true, 0},
      {kNaN, false, INT_MIN},
      {kInf, true, INT_MIN},
      {-kInf, true, INT_MIN},
      {2.9, true, 2},
      {-2.9, true, -2},
      {1e12, true, INT_MIN},
      {-1e12, true, INT_MIN},
      {2147483647.9, true, INT_MAX},
      {-2147483648.9, true, INT_MIN},
      {2147483648.0, true, INT_MIN},
  };
  for (const Case& c : cases) {
    FakeOwner owner;
    Wrapper<bool> flag(&owner, &FakeOwner::GetBool, &FakeOwner::SetBool);
    Wrapper<int> number(&owner, &FakeOwner::GetInt, &FakeOwner::SetInt);
    Wrapper<EMode, int> mode(&owner, &FakeOwner::GetMode, &FakeOwner::SetMode);
    flag.SetValue(c.v);
    number.SetValue(c.v);
    EXPECT_EQ(owner.flag, c.asBool) << c.v;
    EXPECT_EQ(owner.number, c.asInt) << c.v;
    // The read gives what the owner stored, not what was written: 0.25 comes back as 1.0 from the
    // flag and 0.0 from the number.
    EXPECT_EQ(flag.GetValue(), c.asBool ? 1.0 : 0.0);
    EXPECT_EQ(number.GetValue(), static_cast<double>(c.asInt));
  }
  FakeOwner owner;
  Wrapper<EMode, int> mode(&owner, &FakeOwner::GetMode, &FakeOwner::SetMode);
  // Cut to 1 on the way to the int setter, which casts it to kLow; the enum reads back as its
  // number.
  mode.SetValue(1.7);
  EXPECT_EQ(owner.mode, EMode::kLow);
  EXPECT_EQ(mode.GetValue(), 1.0);

  Wrapper<float> real(&owner, &FakeOwner::GetFloat, &FakeOwner::SetFloat);
  real.SetValue(0.1);
  EXPECT_EQ(owner.real, 0.1f);
  EXPECT_EQ(real.GetValue(), static_cast<double>(0.1f)) << "the float's own value, not 0.1";
  EXPECT_NE(real.GetValue(), 0.1);
  // Far beyond the largest float, about 3.4e38, so infinity is stored and not the largest finite
  // value.
  real.SetValue(1e300);
  EXPECT_EQ(owner.real, std::numeric_limits<float>::infinity());
  real.SetValue(kNaN);
  EXPECT_TRUE(std::isnan(owner.real));

  Wrapper<double> value(&owner, &FakeOwner::GetDouble, &FakeOwner::SetDouble);
  value.SetValue(-1e300);
  EXPECT_EQ(owner.value, -1e300) << "nothing is clamped to the description's range";
}

TEST(ValueWrapper, NotificationMatrix) {
  // (has a value-changed source, writes) -> notifications heard by the wrapper's listeners.
  struct Case {
    bool source;
    double first;
    double second;
    int expected;
  } cases[] = {
      {false, 3.0, 3.0, 2},  // no source: every write is announced, changed or not
      {false, 3.0, 4.0, 2},
      {true, 3.0, 3.0, 1},  // with one: only what the owner fires (once, on the change)
      {true, 3.0, 4.0, 2},
  };
  for (const Case& c : cases) {
    FakeOwner owner;
    // The two nulls are the gesture functions; the last argument is the source whose events the
    // wrapper relays.
    Wrapper<int> w(&owner, &FakeOwner::GetInt, &FakeOwner::SetInt, nullptr, nullptr,
                   c.source ? &owner.changed : nullptr);
    // Listens to the wrapper, not to the owner. With a source, writing 3 twice to a number that
    // starts at 0 is heard once, because the owner fires only for the first.
    EventCounter counter(w.GetValueChangedEvent());
    w.SetValue(c.first);
    w.SetValue(c.second);
    EXPECT_EQ(counter.Count(), c.expected) << c.source << " " << c.first << " " << c.second;
  }
  // A read-only wrapper without sources never says anything.
  FakeOwner owner;
  TConstCaptureValueWrapper<FakeOwner, IConstParamInfo, CParamInfo, int> quiet(&owner, &FakeOwner::GetInt);
  EventCounter counter(quiet.GetValueChangedEvent());
  // The owner does fire here, but the wrapper was never given that provider.
  owner.SetInt(5);
  EXPECT_EQ(quiet.GetValue(), 5.0);
  EXPECT_EQ(counter.Count(), 0);
}

TEST(ValueWrapper, CaptureMatrix) {
  // (owner's gesture functions, capture sources) x (begin, begin, end, end) -> begun and ended notifications.
  struct Case {
    bool functions;
    bool sources;
    int begun;
    int ended;
    int ownerBegins;
  } cases[] = {
      {false, false, 1, 1, 0},  // the wrapper's own flag: a second begin or end says nothing
      {true, false, 1, 1, 2},   // the owner runs its gesture, the wrapper reports it once
      {false, true, 1, 1, 0},   // sources but no functions: own path, and nothing arrives from the owner
      {true, true, 2, 2, 2},    // the owner's events speak: every begun and ended is relayed
  };
  for (const Case& c : cases) {
    FakeOwner owner;
    // After the setter come begin and end, then the sources for changed, begun and ended.
    Wrapper<int> w(&owner, &FakeOwner::GetInt, &FakeOwner::SetInt, c.functions ? &FakeOwner::Begin : nullptr,
                   c.functions ? &FakeOwner::End : nullptr, nullptr, c.sources ? &owner.begun : nullptr,
                   c.sources ? &owner.ended : nullptr);
    EventCounter begun(w.GetCaptureBegunEvent());
    EventCounter ended(w.GetCaptureEndedEvent());
    w.BeginCapture();
    w.BeginCapture();
    // Captures do not nest for a wrapper that keeps its own flag: two begins count as one, and the
    // first end already announces the finish.
    EXPECT_TRUE(w.IsCaptured());
    w.EndCapture();
    w.EndCapture();
    EXPECT_FALSE(w.IsCaptured());
    EXPECT_EQ(begun.Count(), c.begun) << c.functions << c.sources;
    EXPECT_EQ(ended.Count(), c.ended) << c.functions << c.sources;
    // Each begin reaches the owner, even one the wrapper does not announce, so the second row has
    // two owner calls but one notification.
    EXPECT_EQ(owner.begins, c.ownerBegins);
  }
}

TEST(ValueWrapper, AfterDisconnectTheDefaultIsReadAndTheOwnerNeverTouched) {
  FakeOwner owner;
  {
    auto w = std::make_unique<Wrapper<int>>(&owner, &FakeOwner::GetInt, &FakeOwner::SetInt, &FakeOwner::Begin,
                                            &FakeOwner::End, &owner.changed, &owner.begun, &owner.ended);
    // The final 7 is the default that the wrapper reads once disconnected.
    CParamInfo prepared(1, "Count", "", "", nullptr, 0, 10, 7);
    w->GetInfoImpl().CopyFrom(prepared);
    // One subscription for each of the three sources.
    EXPECT_EQ(owner.changed.adds + owner.begun.adds + owner.ended.adds, 3);
    EventCounter counter(w->GetValueChangedEvent());
    w->BeginCapture();
    // Disconnected in mid-gesture on purpose: the capture must not remain set.
    w->Disconnect();
    EXPECT_FALSE(w->IsCaptured());
    w->Disconnect();
    EXPECT_EQ(owner.changed.removes + owner.begun.removes + owner.ended.removes, 3) << "the second call does nothing";
    // Snapshots, so that the checks below see only calls made after the disconnect.
    const int reads = owner.reads;
    const int begins = owner.begins;
    EXPECT_EQ(w->GetValue(), 7.0);
    w->SetValue(3.0);
    w->BeginCapture();
    w->EndCapture();
    owner.SetInt(9);  // the owner's own events reach nobody any more
    EXPECT_EQ(owner.reads, reads);
    // The single write is the direct SetInt(9); the wrapper's 3.0 never arrived.
    EXPECT_EQ(owner.writes, 1);
    EXPECT_EQ(owner.begins, begins);
    EXPECT_EQ(counter.Count(), 1) << "only the wrapper's own announcement of the write";
  }
  EXPECT_EQ(owner.changed.removes + owner.begun.removes + owner.ended.removes, 3)
      << "the destructor of a disconnected wrapper touches no provider";

  // Destroyed while connected: the relays leave the owner's providers.
  FakeOwner other;
  { Wrapper<int> w(&other, &FakeOwner::GetInt, &FakeOwner::SetInt, nullptr, nullptr, &other.changed); }
  EXPECT_EQ(other.changed.removes, 1);
  EXPECT_EQ(other.changed.GetListenerCount(), 0);
}

TEST(ValueWrapper, NullOwnerAndStringForm) {
  Wrapper<int> orphan(nullptr, &FakeOwner::GetInt, &FakeOwner::SetInt);
  EventCounter counter(orphan.GetValueChangedEvent());
  EXPECT_EQ(orphan.GetValue(), 0.0);
  // Without an owner the value goes nowhere, yet the write is still announced.
  orphan.SetValue(kNaN);
  EXPECT_EQ(counter.Count(), 1);

  FakeOwner owner;
  TConstCaptureValueWrapper<FakeOwner, IConstStringInfo, CStringInfo, const char*> text(&owner, &FakeOwner::GetText);
  text.GetInfoImpl().SetDefaultText("fallback");
  // Compares pointers: the owner's text is passed on, not copied.
  EXPECT_EQ(text.GetValue(), owner.text) << "the owner's own text";
  text.Disconnect();
  EXPECT_STREQ(text.GetValue(), "fallback");
}

TEST(ValueWrapper, AThreadSafeSourceIsSubscribedThroughItsOwnOperations) {
  struct Setting {
    bool IsOn() const { return on; }
    void SetOn(bool value) {
      if (value != on) changed.Notify();
      on = value;
    }
    bool on = false;
    System::CMTEventProvider changed;
  } setting;
  {
    // The last template argument names the source's own type, here CMTEventProvider.
    TCaptureValueWrapper<Setting, IConstParamInfo, CParamInfo, bool, bool, System::CMTEventProvider> w(
        &setting, &Setting::IsOn, &Setting::SetOn, nullptr, nullptr, &setting.changed);
    EventCounter counter(w.GetValueChangedEvent());
    w.SetValue(-1.0);
    EXPECT_TRUE(setting.on) << "negative values are true";
    EXPECT_EQ(counter.Count(), 1);
    // The one listener is the wrapper's relay; the counter sits on the wrapper's event.
    EXPECT_EQ(setting.changed.GetListenerCount(), 1);
  }
  EXPECT_EQ(setting.changed.GetListenerCount(), 0);
}

TEST(ValueWrapper, ReadAndWriteAllocateNothing) {
  FakeOwner owner;
  Wrapper<int> w(&owner, &FakeOwner::GetInt, &FakeOwner::SetInt, nullptr, nullptr, &owner.changed);
  EventCounter counter(w.GetValueChangedEvent());
  // Opened once wrapper and counter exist, so that only the write and the read are measured.
  OrvelTest::AllocScope scope;
  w.SetValue(4.5);
  double read = w.GetValue();
  EXPECT_EQ(scope.Allocations(), 0u);
  EXPECT_EQ(read, 4.0);
  EXPECT_EQ(counter.Count(), 1);
}

using SizeWrapper =
    TCaptureValueSubStructWrapper<FakeOwner, IConstParamInfo, CParamInfo, Core::C2DSize, int, int, CountingProvider>;

// A write fetches the whole size, changes the width and hands the size back, so the height of 40
// must survive each one.
TEST(SubStructWrapper, WritesOneMemberAndReadsAnewEachTime) {
  FakeOwner owner;
  CParamInfo info(1, "width", "", "", nullptr, 0, 1000, 12);
  std::unique_ptr<TICaptureObjectWrapper<double, IConstParamInfo>> width(
      SizeWrapper::Create(&owner, info, &FakeOwner::GetSize, &FakeOwner::SetSize, &Core::C2DSize::GetWidth,
                          &Core::C2DSize::SetWidth, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_STREQ(width->GetInfo().GetName(), "width");
  EventCounter counter(width->GetValueChangedEvent());
  EXPECT_EQ(width->GetValue(), 100.0);
  width->SetValue(150.6);
  EXPECT_EQ(owner.size.GetWidth(), 150);
  EXPECT_EQ(owner.size.GetHeight(), 40);
  // Changed behind the wrapper's back; the next read must show it.
  owner.size.SetWidth(7);
  EXPECT_EQ(width->GetValue(), 7.0) << "nothing is cached";
  const int reads = owner.reads;
  width->GetValue();
  width->GetValue();
  EXPECT_EQ(owner.reads, reads + 2);
  // Below the description's minimum of 0, and still stored as -3.
  width->SetValue(-3.9);
  EXPECT_EQ(owner.size.GetWidth(), -3);
  width->SetValue(0.99);
  EXPECT_EQ(owner.size.GetWidth(), 0);
  width->SetValue(0.0);
  // The four writes are 150.6, -3.9, 0.99 and 0.0; the last finds the width already 0.
  EXPECT_EQ(counter.Count(), 4) << "without a source every write is announced, also an unchanged member";
  width->SetValue(kNaN);
  EXPECT_EQ(owner.size.GetWidth(), INT_MIN);
  width->Disconnect();
  width->SetValue(55.0);
  // The 55 was not kept either: the read gives the description's default of 12.
  EXPECT_EQ(width->GetValue(), 12.0);
  EXPECT_EQ(owner.size.GetHeight(), 40);
  EXPECT_EQ(owner.size.GetWidth(), INT_MIN);

  using PointLike = TConstCaptureValueSubStructWrapper<FakeOwner, IConstParamInfo, CParamInfo, Core::C2DSize, int>;
  PointLike height(&owner, &FakeOwner::GetSize, &Core::C2DSize::GetHeight);
  EXPECT_EQ(height.GetValue(), 40.0);
  PointLike missing(&owner, nullptr, &Core::C2DSize::GetHeight);
  EXPECT_EQ(missing.GetValue(), 0.0) << "a missing getter reads the default";
}

}  // namespace
}  // namespace Orvel::DataModel

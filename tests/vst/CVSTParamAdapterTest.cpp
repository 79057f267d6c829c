/*
 * Checks the adapters that stand between an effect's parameters, the host's normalised 0 to 1
 * values and the editor's real values. Host values enter through SetNormalizedValue, editor values
 * through SetValue, which passes by the effect and, inside a capture, is reported to the fake host
 * as automation. Changes only mark an adapter as pending; value listeners run when
 * DeliverPendingEvents is called. The last test runs setting and delivery on two threads that
 * share one mark, to show that no value goes unheard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "core/commands/TCommand.h"
#include "datamodel/objects/CParamInfo.h"
#include "plugin/midi/MIDICCSettingsCollections.h"
#include "tests/vst/FakeHost.h"
#include "vst/base/CEffectBase.h"
#include "vst/params/CVSTParamsAdapter.h"

namespace {

using namespace OrvelExt::VSTPlugin;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::kParamTypeReal;
using VstTest::Host;

// Get hands out references into the vector, so growing infos would invalidate those taken earlier.
class InfoVector : public Orvel::Containers::IConstVector<IConstParamInfo> {
 public:
  std::vector<CParamInfo> infos;
  int GetCount() const override { return static_cast<int>(infos.size()); }
  const IConstParamInfo& Get(int i) const override { return infos[static_cast<size_t>(i)]; }
};

// An effect whose parameters live in the adapters, as the real one's do.
class AdapterEffect : public Vst::CEffectBase {
 public:
  AdapterEffect() : CEffectBase(&VstTest::FakeHostCallback, 1, 2) {}
  void setParameter(int32_t index, float value) override {
    ++setCalls;
    // params stays null until SetUp has made the adapters, and Find may give null for an index, so
    // both are checked before the value is passed on.
    if (CVSTParamAdapter* a = params ? params->Find(index) : nullptr) a->SetNormalizedValue(value);
  }
  CVSTParamsAdapter* params = nullptr;
  // Tells a value that went through the effect from one that only changed inside the adapter.
  int setCalls = 0;
};

class ParamAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Host().Clear();
    infos.infos.emplace_back(kParamTypeReal, "Gain", "dB", "", nullptr, -40.0, 40.0, 0.0);
    infos.infos.emplace_back(kParamTypeReal, "Mix", "%", "", nullptr, 0.0, 100.0, 100.0);
    settings.SetSize(2);
    for (int i = 0; i < 2; ++i) {
      // The assignment range starts equal to the parameter's own range, so normalised 0 and 1 are
      // its ends until a test narrows or widens it.
      settings.Get(i).SetMin(infos.infos[static_cast<size_t>(i)].GetMin());
      settings.Get(i).SetMax(infos.infos[static_cast<size_t>(i)].GetMax());
    }
    adapters = std::make_unique<CVSTParamsAdapter>(&effect, infos, &settings, 0);
    effect.params = adapters.get();
  }
  CVSTParamAdapter& Gain() { return adapters->At(0); }

  // Declared ahead of adapters, as infos and settings are, so that the adapters, which were given
  // all three, are destroyed first.
  AdapterEffect effect;
  InfoVector infos;
  Orvel::Audio::Plugin::CMIDICCSettings settings;
  std::unique_ptr<CVSTParamsAdapter> adapters;
};

struct Counter {
  void Hit() { ++count; }
  int count = 0;
};

TEST_F(ParamAdapterTest, DefaultsIndicesAndNormalisedEnds) {
  ASSERT_EQ(adapters->GetCount(), 2);
  EXPECT_EQ(adapters->At(1).GetIndex(), 1);
  EXPECT_DOUBLE_EQ(adapters->Get(1).GetValue(), 100.0);
  // The default 0 dB lies midway between -40 and 40: (0 + 40) / 80 = 0.5.
  EXPECT_FLOAT_EQ(Gain().GetNormalizedValue(), 0.5f);
  Gain().SetNormalizedValue(0.0f);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), -40.0);
  Gain().SetNormalizedValue(1.0f);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), 40.0);
  // A narrowed assignment range narrows the host's range; values outside read as its ends.
  settings.Get(0).SetMin(-10.0);
  settings.Get(0).SetMax(10.0);
  // The value is still 40 from above, beyond the new upper end of 10, so it reads as 1.
  EXPECT_FLOAT_EQ(Gain().GetNormalizedValue(), 1.0f);
  Gain().SetNormalizedValue(0.0f);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), -10.0);
  // A shaped response curve maps back onto itself.
  settings.Get(0).SetCurve(8);
  Gain().SetNormalizedValue(0.25f);
  // A straight line would give -10 + 0.25 * 20 = -5; the curve puts the same position lower, and
  // reading it back must undo the curve.
  EXPECT_LT(Gain().GetValue(), -5.0);
  EXPECT_FLOAT_EQ(Gain().GetNormalizedValue(), 0.25f);
  EXPECT_TRUE(Host().calls.empty());
}

TEST_F(ParamAdapterTest, HostValuesNotifyOnlyOnChangeAndBadOnesAreIgnored) {
  Counter changes;
  Orvel::Core::TCommand<Counter> listener(&changes, &Counter::Hit);
  Gain().GetValueChangedEvent().AddListener(&listener);
  Gain().SetNormalizedValue(0.5f);  // the current value
  Gain().DeliverPendingEvents();
  EXPECT_EQ(changes.count, 0);
  // The host's thread only raises a mark; listeners run where the marks are delivered, once per delivery.
  Gain().SetNormalizedValue(0.75f);
  Gain().SetNormalizedValue(0.8f);
  Gain().SetNormalizedValue(0.75f);
  EXPECT_EQ(changes.count, 0);
  Gain().DeliverPendingEvents();
  EXPECT_EQ(changes.count, 1);
  Gain().DeliverPendingEvents();
  EXPECT_EQ(changes.count, 1);
  // -40 + 0.75 * 80 = 20.
  EXPECT_DOUBLE_EQ(Gain().GetValue(), 20.0);
  // Out-of-range host values are pulled to the nearest end, -3 to -40 and 7 to 40; only NaN leaves
  // the value as it was.
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), -3.0f, 7.0f};
  Gain().SetNormalizedValue(bad[0]);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), 20.0);
  Gain().SetNormalizedValue(bad[1]);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), -40.0);
  Gain().SetNormalizedValue(bad[2]);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), 40.0);
  // Values from the editor or a state are kept inside the range; non-finite ones change nothing.
  Gain().SetValue(1e300);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), 40.0);
  Gain().SetValue(std::nan(""));
  // Infinity is not treated as a very low number: the value stays at 40 instead of dropping to
  // -40.
  Gain().SetValue(-INFINITY);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), 40.0);
  // The listener is a local while the adapter belongs to the fixture, so it has to be taken off
  // before it goes out of scope.
  Gain().GetValueChangedEvent().RemoveAllListener(&listener);
  EXPECT_TRUE(Host().calls.empty());
}

TEST_F(ParamAdapterTest, AssignmentRangeWiderThanTheParameterStaysInsideIt) {
  // A loaded state may carry any finite assignment range.
  settings.Get(0).SetMin(-1000.0);
  settings.Get(0).SetMax(1000.0);
  Gain().SetNormalizedValue(0.0f);
  // Position 0 maps to -1000 in the assignment range, and the parameter's own limit then holds it
  // at -40.
  EXPECT_DOUBLE_EQ(Gain().GetValue(), -40.0);
  Gain().SetNormalizedValue(1.0f);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), 40.0);
}

TEST_F(ParamAdapterTest, GestureGivesBeginAutomateEnd) {
  using E = std::pair<int32_t, int32_t>;
  Gain().SetValue(10.0);  // no gesture: reaches the effect, not the host's automation
  EXPECT_TRUE(Host().Edits().empty());
  EXPECT_EQ(effect.setCalls, 1);
  Gain().BeginCapture();
  Gain().BeginCapture();  // a second begin sends nothing
  Gain().SetValue(20.0);
  Gain().SetValue(30.0);
  Gain().EndCapture();
  Gain().EndCapture();
  // Each pair is an opcode and a parameter index. Two begins and two ends leave one of each,
  // around one automate per value set.
  const std::vector<E> expected = {{Vst::audioMasterBeginEdit, 0},
                                   {Vst::audioMasterAutomate, 0},
                                   {Vst::audioMasterAutomate, 0},
                                   {Vst::audioMasterEndEdit, 0}};
  EXPECT_EQ(Host().Edits(), expected);
  // Call 2 is the second automate, after the begin and the first: (30 + 40) / 80 = 0.875.
  EXPECT_FLOAT_EQ(Host().calls[2].opt, 0.875f);
  EXPECT_DOUBLE_EQ(Gain().GetValue(), 30.0);
}

TEST_F(ParamAdapterTest, ReportsOffSendNoGestureButKeepTheCapture) {
  using E = std::pair<int32_t, int32_t>;
  SetHostReportsEnabled(*adapters, false);
  Counter begun, ended;
  Orvel::Core::TCommand<Counter> onBegin(&begun, &Counter::Hit), onEnd(&ended, &Counter::Hit);
  adapters->At(1).GetCaptureBegunEvent().AddListener(&onBegin);
  adapters->At(1).GetCaptureEndedEvent().AddListener(&onEnd);
  adapters->At(1).BeginCapture();
  EXPECT_TRUE(adapters->At(1).IsCaptured());
  adapters->At(1).SetValue(50.0);
  adapters->At(1).EndCapture();
  // The capture listeners are counted only after this delivery, so the test does not depend on
  // them running inside BeginCapture or EndCapture.
  adapters->At(1).DeliverPendingEvents();
  EXPECT_EQ(Host().Edits(), (std::vector<E>{})) << "a begin/end pair is automation to a host that records touches";
  EXPECT_EQ(begun.count, 1) << "the capture itself stays";
  EXPECT_EQ(ended.count, 1);
  EXPECT_FALSE(adapters->At(1).IsCaptured());
  EXPECT_DOUBLE_EQ(adapters->At(1).GetValue(), 50.0);
  adapters->At(1).GetCaptureBegunEvent().RemoveAllListener(&onBegin);
  adapters->At(1).GetCaptureEndedEvent().RemoveAllListener(&onEnd);

  // A gesture the host heard begin ends at the host, also when reports went off meanwhile; one begun while they
  // were off stays unheard after they are back on.
  SetHostReportsEnabled(*adapters, true);
  adapters->At(0).BeginCapture();
  SetHostReportsEnabled(*adapters, false);
  adapters->At(1).BeginCapture();
  SetHostReportsEnabled(*adapters, true);
  adapters->At(0).EndCapture();
  adapters->At(1).EndCapture();
  // Parameter 0 began while reports were on, so its end is sent. Parameter 1 began while they were
  // off, so its end is not, although reports are on again by then; the host never sees an end
  // without a begin.
  EXPECT_EQ(Host().Edits(), (std::vector<E>{{Vst::audioMasterBeginEdit, 0}, {Vst::audioMasterEndEdit, 0}}));
  // Drops the pair just checked, so the count below covers the last gesture alone.
  Host().Clear();
  SetHostReportsEnabled(*adapters, true);
  adapters->At(1).BeginCapture();
  // Reports are on and a capture is open, so SetValue would send automation here; the quiet setter
  // must not.
  adapters->At(1).SetValueQuietly(60.0);
  adapters->At(1).EndCapture();
  EXPECT_EQ(Host().Count(Vst::audioMasterAutomate), 0);
}

TEST_F(ParamAdapterTest, MutedEffectSendsNoEdits) {
  // Muting is set on the effect, not on the adapters, and holds back the begin and end as well as
  // the automation; the value still arrives.
  effect.MuteHostEdits(true);
  Gain().BeginCapture();
  Gain().SetValue(5.0);
  Gain().EndCapture();
  EXPECT_TRUE(Host().calls.empty());
  EXPECT_DOUBLE_EQ(Gain().GetValue(), 5.0);
}

}  // namespace

namespace {

// The engine leaves the parameters unread while the count stands still, so every way a value moves must raise it.
TEST_F(ParamAdapterTest, ChangeCountRisesWithEveryChangedValueOnly) {
  const auto count = [&] { return adapters->GetParamChangeCount().load(); };
  unsigned last = count();
  struct Step {
    const char* what;
    std::function<void()> run;
    bool changes;
  };
  // The order matters, as the rows share one state: the second repeats the first, and the fifth
  // repeats the 50 set by the fourth.
  const Step steps[] = {
      {"host set", [&] { Gain().SetNormalizedValue(0.25f); }, true},
      {"same host set", [&] { Gain().SetNormalizedValue(0.25f); }, false},
      {"editor set", [&] { Gain().SetValue(12.0); }, true},
      {"quiet set", [&] { adapters->At(1).SetValueQuietly(50.0); }, true},
      {"same value", [&] { adapters->At(1).SetValueQuietly(50.0); }, false},
      {"NaN", [&] { Gain().SetValue(std::nan("")); }, false},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(count() != last, step.changes) << step.what;
    // Compares the next step with this one, so a rise is charged to the step that caused it.
    last = count();
  }
}

TEST_F(ParamAdapterTest, ValueSetRacingADrainOfTheSharedMarkReachesTheNextDrainAtTheLatest) {
  // Made without an effect or assignment settings, so a set value goes to the adapter with no host
  // in between.
  CVSTParamsAdapter raced(nullptr, infos, nullptr, 0);
  Orvel::Core::CPendingMark mark;
  constexpr Orvel::Core::CPendingMark::Bits kBit = 2u;
  ASSERT_TRUE(raced.SetPendingMark(&mark, kBit));
  struct Hearing {
    // Reads the value at the time of delivery, not the one that raised the mark, so a delivery may
    // hear a later value than the one it was asked for.
    void Hit() { value.store(param->GetValue()); }
    CVSTParamAdapter* param;
    // Starts below every value the thread sets, so nothing counts as heard before the first
    // delivery.
    std::atomic<double> value{-1.0};
  } hearing{&raced.At(1)};
  Orvel::Core::TCommand<Hearing> listener(&hearing, &Hearing::Hit);
  raced.At(1).GetValueChangedEvent().AddListener(&listener);
  constexpr int kSets = 100000;
  // Values rise from 0.001 to 100, inside Mix's range, and no two are equal. Each set is therefore
  // a real change, and a heard value smaller than an earlier set one proves that set was missed.
  const auto valueOf = [](int k) { return k / 1000.0; };
  std::atomic<int> set{0};
  std::thread audio([&] {
    for (int k = 1; k <= kSets; ++k) {
      raced.At(1).SetValue(valueOf(k));
      // Stored after SetValue and with release order, so a reader that sees k also sees value k
      // and the mark raised for it.
      set.store(k, std::memory_order_release);
    }
  });
  // A drain that finds the mark clear asks nothing; what was set before a drain began, that drain delivers.
  int lost = 0;
  // Ends only when the last value, 100000 / 1000 = 100, has been heard, so it relies on the final
  // set being delivered.
  while (hearing.value.load() < valueOf(kSets)) {
    // Must be read before Take. With before at 500, value 0.5 was set and marked earlier, so this
    // drain or a previous one has to have heard at least 0.5; read afterwards, it could include
    // sets this drain had no chance to see.
    const int before = set.load(std::memory_order_acquire);
    if ((mark.Take() & kBit) != 0) raced.DeliverPendingEvents();
    if (before > 0 && hearing.value.load() < valueOf(before)) ++lost;
  }
  // The thread uses raced and set, both locals here, so it has to finish before they go out of
  // scope.
  audio.join();
  EXPECT_EQ(lost, 0);
  raced.At(1).GetValueChangedEvent().RemoveAllListener(&listener);
}

}  // namespace

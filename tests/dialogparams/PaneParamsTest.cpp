// The settings panes' parameters: the refresh rate, the use-global switches and the "All Parameters" curve.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "DialogFakes.h"
#include "datamodel/controls/CEnable.h"
#include "datamodel/objects/CParamInfo.h"
#include "dsp/info/COutputDataSync.h"
#include "plugin/gui/SettingsPaneParams.h"

namespace DialogParamsTest {
namespace {

using namespace Orvel::Audio::Plugin;
using Orvel::DataModel::Objects::CParamInfo;

// The parameter announces each write made through it, while the value behind it announces only
// changes. Writing 35.6 twice therefore gives 2 notifications from the parameter and 1 from the
// value.
TEST(GeneralPane, RefreshRateWritesAreEachAnnouncedAndReachTheValueUnchecked) {
  DoubleValue rate(50);
  // Without a use-global value the pane offers no switch for it, and without a rate it offers no
  // rate parameter, so callers have to check for null.
  CGeneralSettingsPaneParams pane(nullptr, {}, &rate);
  EXPECT_EQ(pane.GetUseGlobalSkinParam(), nullptr);
  MIDIParamWrapper& param = *pane.GetRefreshRateParam();
  EXPECT_DOUBLE_EQ(param.GetInfo().GetMin(), 1);
  EXPECT_DOUBLE_EQ(param.GetInfo().GetMax(), 500);
  EXPECT_DOUBLE_EQ(param.GetInfo().GetDefault(), 20);
  EXPECT_EQ(param.GetInfo().GetType(), 2);

  Counter wrapperChanges, valueChanges;
  param.GetValueChangedEvent().AddListener(&wrapperChanges);
  rate.GetValueChangedEvent().AddListener(&valueChanges);
  param.SetValue(35.6);
  param.SetValue(35.6);
  EXPECT_DOUBLE_EQ(rate.GetValue(), 35.6);
  EXPECT_EQ(wrapperChanges.count, 2);
  EXPECT_EQ(valueChanges.count, 1);

  rate.SetValue(44);
  EXPECT_DOUBLE_EQ(param.GetValue(), 44);
  EXPECT_EQ(wrapperChanges.count, 2) << "a change made elsewhere is not announced through the parameter";

  // The described range of 1 to 500 is not enforced on a write, so all three values arrive as they
  // are.
  for (double bad : {0.0, -5.0, 1e9}) {
    param.SetValue(bad);
    EXPECT_DOUBLE_EQ(rate.GetValue(), bad);
  }
  // NaN is the exception to the unchecked writes: it does not reach the value, which keeps the 1e9
  // from the last pass of the loop.
  param.SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(rate.GetValue(), 1e9) << "the value keeps what it had";
  param.GetValueChangedEvent().RemoveAllListener(&wrapperChanges);
  rate.GetValueChangedEvent().RemoveAllListener(&valueChanges);
}

// Whatever rate reaches the engine, its outputs keep coming: a rate that gives no positive period means every block.
TEST(GeneralPane, TheEngineTakesAnyRateItIsGiven) {
  // Neither 0 nor -5 gives a positive period, and at 1e9 the period is 44100 / 1e9 samples, far
  // less than one block of 64. So one block is enough each time.
  for (double rate : {0.0, -5.0, 1e9}) {
    Orvel::Audio::DSP::COutputDataSync sync;
    sync.SetSampleRate(44100);
    sync.SetRefreshRate(rate);
    for (int block = 0; block < 3; ++block) {
      sync.AddSamples(64);
      EXPECT_TRUE(sync.IsReady()) << rate;
      sync.Reset();
    }
  }
}

TEST(GeneralPane, UseGlobalSkinDisablesTheSkinPathBoxAndBrowseButton) {
  Orvel::Core::CEnable pathBox, browse;
  BoolValue useGlobal(false);
  // The targets work against the switch: they are disabled while the global skin is used and
  // enabled again when it is not.
  CGeneralSettingsPaneParams pane(&useGlobal, {&pathBox, &browse}, nullptr);
  EXPECT_EQ(pane.GetRefreshRateParam(), nullptr);
  EXPECT_TRUE(pathBox.IsEnabled());
  pane.GetUseGlobalSkinParam()->SetValue(1);
  EXPECT_TRUE(useGlobal.GetValue());
  EXPECT_FALSE(pathBox.IsEnabled());
  EXPECT_FALSE(browse.IsEnabled());
  pane.GetUseGlobalSkinParam()->SetValue(0);
  EXPECT_TRUE(pathBox.IsEnabled());
  EXPECT_TRUE(browse.IsEnabled());
}

TEST(GeneralPane, TargetsStartDisabledWhenTheGlobalSkinIsInUse) {
  Orvel::Core::CEnable pathBox, browse;
  BoolValue useGlobal(true);
  // The state is applied on construction, without waiting for a first change of the switch.
  CGeneralSettingsPaneParams pane(&useGlobal, {&pathBox, &browse}, nullptr);
  EXPECT_FALSE(pathBox.IsEnabled());
  EXPECT_FALSE(browse.IsEnabled());
}

// A pane over as many rows as there are starting curves. The assignments are created at their
// final number because the pane keeps working on them through pointers, and their atomics could
// not be moved if the vector grew. The pane is declared last, so it goes before the things it
// refers to.
struct MIDIPane {
  explicit MIDIPane(std::vector<int> curves, bool output = false) : assignments(curves.size()) {
    std::vector<IMIDICCSetting*> settings;
    std::vector<const Orvel::DataModel::Objects::IConstParamInfo*> params;
    for (size_t i = 0; i < curves.size(); ++i) {
      // Sets the field directly and not through the setter, so no write is counted and no event
      // raised.
      assignments[i].curve = curves[i];
      settings.push_back(&assignments[i]);
      params.push_back(&gain);
    }
    pane = std::make_unique<CMIDICCSettingsPaneParams>(settings, params, output, &useGlobal,
                                                       std::vector<Orvel::Core::IEnable*>{&table});
    // Cleared after the pane is built, so a test counts only the writes it causes itself.
    for (auto& a : assignments) a.writes = 0;
  }

  std::vector<FakeAssignment> assignments;
  CParamInfo gain{2, "Gain", "dB", "", nullptr, -24, 24, 0};
  BoolValue useGlobal{false};
  Orvel::Core::CEnable table;
  std::unique_ptr<CMIDICCSettingsPaneParams> pane;
};

TEST(MIDIPane, RowsKeepTheirCurvesUntilOneIsPickedForAll) {
  MIDIPane midi({3, 9});
  EXPECT_EQ(midi.pane->GetRowCount(), 2);
  EXPECT_EQ(midi.assignments[0].GetCurve(), 3);
  EXPECT_EQ(midi.assignments[1].GetCurve(), 9);
  const auto& info = midi.pane->GetAllCurveParam().GetInfo();
  EXPECT_DOUBLE_EQ(info.GetMax(), 12);
  EXPECT_DOUBLE_EQ(info.GetDefault(), 6);
  EXPECT_EQ(info.GetType(), 1);
  // The common curve starts at its default of 6 and says nothing about the rows, which are at 3
  // and 9 here.
  EXPECT_DOUBLE_EQ(midi.pane->GetAllCurveParam().GetValue(), 6);
}

TEST(MIDIPane, PickingTheCurveAlreadyShownStillWritesEveryRow) {
  MIDIPane midi({6, 6, 6});
  midi.pane->GetAllCurve().SetValue(6);
  for (const auto& a : midi.assignments) {
    // Every curve was 6 before and is 6 after, so only the write count can show that the pick
    // reached the rows.
    EXPECT_EQ(a.writes, 1);
    EXPECT_EQ(a.GetCurve(), 6);
  }
}

TEST(MIDIPane, ACurveBeyondTheListIsClampedForEveryRow) {
  MIDIPane midi({6, 2}, true);
  // Unlike a single field's parameter, which stores a curve of 20 as it is, the common curve is
  // limited to the last entry: 15 becomes 12 before it goes to the rows.
  midi.pane->GetAllCurveParam().SetValue(15);
  EXPECT_DOUBLE_EQ(midi.pane->GetAllCurve().GetValue(), 12);
  for (const auto& a : midi.assignments) EXPECT_EQ(a.GetCurve(), 12);
}

TEST(MIDIPane, TheCurveGestureIsTheParametersOwn) {
  MIDIPane midi({6});
  MIDIParamWrapper& all = midi.pane->GetAllCurveParam();
  Counter begun;
  all.GetCaptureBegunEvent().AddListener(&begun);
  all.BeginCapture();
  // Gestures are not counted here: the second begin is silent and one end closes both, unlike a
  // formula parameter, which needs an end for each begin.
  all.BeginCapture();
  EXPECT_TRUE(midi.pane->GetAllCurve().IsCaptured());
  EXPECT_EQ(begun.count, 1);
  all.EndCapture();
  EXPECT_FALSE(all.IsCaptured());
  all.GetCaptureBegunEvent().RemoveAllListener(&begun);
}

TEST(MIDIPane, UseGlobalSettingDisablesItsTargets) {
  MIDIPane midi({6});
  ASSERT_NE(midi.pane->GetUseGlobalParam(), nullptr);
  midi.pane->GetUseGlobalParam()->SetValue(1);
  EXPECT_FALSE(midi.table.IsEnabled());
}

}  // namespace
}  // namespace DialogParamsTest

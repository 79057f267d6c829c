/*
 * Checks the two-way mapping between parameter values and control positions in 0..1, the filling
 * in of zero channel counts, and the copying and cloning of MIDI CC settings. The mapping tests
 * give a parameter ranging over -10..10 a setting whose ends run forwards, run backwards, coincide
 * or are not finite, then compare results in both directions. The copy tests use the same setting
 * class, which can append each setter call to a string, so both the order and the number of writes
 * can be compared as text. Settings sit in plain arrays inside a small vector class, so a test can
 * prepare fields directly and still pass the collection through its interface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/events/CEventProvider.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/ParamRounding.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "plugin/engine/ChannelCounts.h"
#include "plugin/midi/MIDICCSettingsCollections.h"
#include "plugin/midi/ParamNormalization.h"

namespace {

using Orvel::Audio::Plugin::IMIDICCSetting;
using Orvel::DataModel::Objects::CParamInfo;

// Named constants keep the case tables readable. NaN compares unequal to everything, itself
// included, so results are tested with std::isfinite and not by comparison with this value.
constexpr double kNormalizationTestNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kNormalizationTestInf = std::numeric_limits<double>::infinity();

// A setting that takes any value and writes the names of its setters, in call order, to a shared log.
class NormalizationTestSetting : public IMIDICCSetting {
 public:
  // The default arguments let the settings array further down be default-constructed. Both ends
  // are then 0.0, and no log is attached.
  NormalizationTestSetting(double min = 0.0, double max = 0.0, int curve = Orvel::DataModel::Objects::kScaleLinear)
      : mMin(min), mMax(max), mCurve(curve) {}
  // The comma operator logs the call first and then stores the value. The other setters follow the
  // same pattern and log even when the value does not change, so the log shows calls and not
  // changes.
  void SetMIDIEnabled(bool enabled) override { Log("midi"), mMIDI = enabled; }
  bool IsMIDIEnabled() const override { return mMIDI; }
  int GetType() const override { return mType; }
  void SetType(int type) override { Log("type"), mType = type; }
  int GetChannel() const override { return mChannel; }
  void SetChannel(int channel) override { Log("channel"), mChannel = channel; }
  int GetNumber() const override { return mNumber; }
  void SetNumber(int number) override { Log("number"), mNumber = number; }
  void SetAutomationEnabled(bool enabled) override { Log("automation"), mAutomation = enabled; }
  bool IsAutomationEnabled() const override { return mAutomation; }
  int GetCurve() const override { return mCurve; }
  void SetCurve(int curve) override { Log("curve"), mCurve = curve; }
  double GetMin() const override { return mMin; }
  void SetMin(double min) override { Log("min"), mMin = min; }
  double GetMax() const override { return mMax; }
  void SetMax(double max) override { Log("max"), mMax = max; }
  Orvel::Core::IEventProvider& GetChangedEvent() override { return mChanged; }

  // Null means that calls are not recorded. The string belongs to the test and must outlive every
  // setter call made while it is attached.
  std::string* log = nullptr;
  bool mMIDI = false, mAutomation = false;
  int mType = 0, mChannel = 0, mNumber = 0;
  double mMin, mMax;
  int mCurve;

 private:
  void Log(const char* name) {
    // The trailing space separates the names, so an expected log ends in a space too.
    if (log != nullptr) *log += std::string(name) + ' ';
  }
  Orvel::Core::CEventProvider mChanged;
};

CParamInfo NormalizationTestReal(double min, double max) {
  return CParamInfo(Orvel::DataModel::Objects::kParamTypeReal, "p", "", "", nullptr, min, max, min);
}

TEST(ParamNormalization, ToNormalizedFollowsTheSettingsEnds) {
  struct Case {
    const char* name;
    double min, max, value, expected;
  };
  // Both ends and the value are first placed in the parameter's own -10..10 range. For ends 10 and
  // -10 with value 5, the positions are 1, 0 and 0.75, so the result is (0.75 - 1) / (0 - 1) =
  // 0.25. With both ends at 0 there is no span to divide by, and the plain difference 0.75 - 0.5 =
  // 0.25 remains. A NaN maximum also leaves the difference undivided: -9.5 lies 0.5 / 20 = 0.025
  // above the minimum.
  const Case cases[] = {
      {"linear identity", -10.0, 10.0, 5.0, 0.75},
      {"minimum above maximum reverses", 10.0, -10.0, 5.0, 0.25},
      {"below the minimum is exactly 0", -10.0, 10.0, -30.0, 0.0},
      {"above the maximum is exactly 1", -10.0, 10.0, 30.0, 1.0},
      {"equal ends keep the raw position difference", 0.0, 0.0, 5.0, 0.25},
      {"equal ends, below", 0.0, 0.0, -5.0, 0.0},
      {"NaN value gives 1", -10.0, 10.0, kNormalizationTestNaN, 1.0},
      {"NaN minimum gives 1", kNormalizationTestNaN, 10.0, 5.0, 1.0},
      {"NaN maximum keeps the raw difference", -10.0, kNormalizationTestNaN, -9.5, 0.5 / 20.0},
      {"infinite ends stay finite", -kNormalizationTestInf, kNormalizationTestInf, 5.0, 1.0},
  };
  const CParamInfo info = NormalizationTestReal(-10.0, 10.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NormalizationTestSetting setting(c.min, c.max);
    const double normalized = Orvel::Audio::Plugin::ParamValueToNormalized(info, &setting, c.value);
    // A separate check makes a NaN or infinite result stand out from one that is finite but wrong.
    EXPECT_TRUE(std::isfinite(normalized));
    EXPECT_DOUBLE_EQ(normalized, c.expected);
  }
}

TEST(ParamNormalization, ToParamValueIsTheInverseAndLeavesTheParameterToClamp) {
  const CParamInfo info = NormalizationTestReal(-10.0, 10.0);
  const NormalizationTestSetting full(-10.0, 10.0);
  for (double value : {-10.0, -2.5, 0.0, 7.0, 10.0}) {
    // The setting's ends equal the parameter's, so going there and back should return the starting
    // value. The tolerance of 1e-12 allows for rounding in the two conversions.
    const double x = Orvel::Audio::Plugin::ParamValueToNormalized(info, &full, value);
    EXPECT_NEAR(Orvel::Audio::Plugin::NormalizedToParamValue(info, &full, x), value, 1e-12);
  }
  // A control value above 1 is not clamped by the mapping; the result stays inside the parameter's range.
  const NormalizationTestSetting half(-10.0, 0.0);
  // The ends -10 and 0 cover the lower half of the range, positions 0 to 0.5. A control value of
  // 1.5 reaches position 0.75, which is 5.0, beyond the setting's maximum but within the
  // parameter's. A control value of 3.0 would reach position 1.5, so the result stops at the
  // parameter's maximum of 10.0.
  EXPECT_DOUBLE_EQ(Orvel::Audio::Plugin::NormalizedToParamValue(info, &half, 1.5), 5.0);
  EXPECT_DOUBLE_EQ(Orvel::Audio::Plugin::NormalizedToParamValue(info, &half, 3.0), 10.0);
  // Equal ends: every control value gives that one value.
  const NormalizationTestSetting equal(2.0, 2.0);
  EXPECT_DOUBLE_EQ(Orvel::Audio::Plugin::NormalizedToParamValue(info, &equal, 0.3), 2.0);
  // Bad ends from a state must not crash.
  const NormalizationTestSetting infinite(-kNormalizationTestInf, kNormalizationTestInf);
  (void)Orvel::Audio::Plugin::NormalizedToParamValue(info, &infinite, 0.5);
}

// Ends read from a damaged state: whatever they hold, both ways give finite values, and the host's and MIDI's
// values stay inside the parameter's range.
TEST(ParamNormalization, EndsThatAreNotNumbersGiveFiniteValues) {
  // Every pair of these five ends is tried with three curves, giving 75 settings. That includes
  // equal, reversed and half-valid pairs, so a guard covering only one end would be caught.
  const double ends[] = {kNormalizationTestNaN, kNormalizationTestInf, -kNormalizationTestInf, -10.0, 10.0};
  const CParamInfo info = NormalizationTestReal(-10.0, 10.0);
  for (double min : ends) {
    for (double max : ends) {
      for (int curve : {static_cast<int>(Orvel::DataModel::Objects::kScaleLinear), 0, 3}) {
        // Names the combination in a failure message, since the loops alone would not show which
        // of them failed.
        SCOPED_TRACE(testing::Message() << min << ".." << max << " curve " << curve);
        const NormalizationTestSetting setting(min, max, curve);
        for (double x : {0.0, 0.5, 1.0}) {
          const double value = Orvel::Audio::Plugin::NormalizedToParamValue(info, &setting, x);
          EXPECT_TRUE(std::isfinite(value)) << x;
          // A NaN also fails both comparisons, because any ordering test against NaN is false.
          EXPECT_GE(value, -10.0);
          EXPECT_LE(value, 10.0);
        }
        // The values themselves may be NaN or infinite here. Only finiteness is required of the
        // result; its range is not checked in this direction.
        for (double value : {-10.0, 0.0, 10.0, kNormalizationTestNaN, kNormalizationTestInf}) {
          const double x = Orvel::Audio::Plugin::ParamValueToNormalized(info, &setting, value);
          EXPECT_TRUE(std::isfinite(x)) << value;
        }
      }
    }
  }
}

TEST(ChannelCounts, ZeroCountsFollowTheOtherSideOrBecomeStereo) {
  struct Case {
    int inputs, outputs, expectedInputs, expectedOutputs;
  };
  // A zero takes the count of the other side, so 0/1 becomes 1/1 and 2/0 becomes 2/2. When both
  // are zero the result is 2/2. Counts that are both non-zero stay as they are even if they
  // differ, as 1/2 shows.
  for (const Case& c : {Case{0, 0, 2, 2}, Case{0, 1, 1, 1}, Case{2, 0, 2, 2}, Case{1, 2, 1, 2}}) {
    // The function changes its arguments in place, so it works on copies and the failure message
    // can still print the original counts.
    int inputs = c.inputs, outputs = c.outputs;
    Orvel::Audio::Plugin::NormalizeChannelCounts(inputs, outputs);
    EXPECT_EQ(inputs, c.expectedInputs) << c.inputs << "/" << c.outputs;
    EXPECT_EQ(outputs, c.expectedOutputs) << c.inputs << "/" << c.outputs;
  }
}

// A vector of recording settings.
class NormalizationTestSettings : public Orvel::Containers::IVector<IMIDICCSetting> {
 public:
  // The count must lie in 0..5, because the storage below is a fixed array and Get does not check
  // its index.
  explicit NormalizationTestSettings(int count) : mCount(count) {}
  int GetCount() const override { return mCount; }
  const IMIDICCSetting& Get(int index) const override { return mSettings[index]; }
  IMIDICCSetting& Get(int index) override { return mSettings[index]; }
  NormalizationTestSetting mSettings[5];

 private:
  int mCount;
};

TEST(MIDICCSettingCopies, CopyWritesTheShorterCountThroughTheSettersInOrder) {
  NormalizationTestSettings source(3), destination(5);
  for (int i = 0; i < 3; ++i) {
    NormalizationTestSetting& s = source.mSettings[i];
    // Writing the fields directly bypasses the setters. The values differ from the defaults, so a
    // field that was not copied would show.
    s.mType = 1, s.mChannel = i + 1, s.mMIDI = true, s.mAutomation = true, s.mNumber = 20 + i;
    s.mCurve = 3, s.mMax = 9.0, s.mMin = -1.0;
  }
  std::string logs[5];
  // Logs are attached to the destination alone, since only writes to it matter.
  for (int i = 0; i < 5; ++i) destination.mSettings[i].log = &logs[i];
  Orvel::Audio::Plugin::CopyMIDICCSettings(source, destination);
  for (int i = 0; i < 3; ++i) {
    // Comparing the whole string fixes the order and also shows that each setter ran exactly once.
    // The maximum is written before the minimum.
    EXPECT_EQ(logs[i], "type channel midi automation number curve max min ");
    EXPECT_EQ(destination.mSettings[i].mNumber, 20 + i);
    EXPECT_EQ(destination.mSettings[i].mMin, -1.0);
  }
  // The source has three items and the destination five, so the last two must receive no setter
  // call at all, not even one with an unchanged value.
  EXPECT_EQ(logs[3], "");
  EXPECT_EQ(logs[4], "");
}

TEST(MIDICCSettingCopies, CloneMakesAnEqualCollectionOrAnEmptyOne) {
  NormalizationTestSettings source(2);
  source.mSettings[1].mNumber = 42;
  source.mSettings[1].mMax = 3.0;
  source.mSettings[1].mCurve = 2;
  Orvel::Audio::Plugin::CMIDICCSettings clone;
  // The target starts out default-constructed, so the clone has to set its count as well as its
  // contents.
  Orvel::Audio::Plugin::CloneMIDICCSettings(clone, source);
  ASSERT_EQ(clone.GetCount(), 2);
  EXPECT_EQ(clone.Get(1).GetNumber(), 42);
  EXPECT_EQ(clone.Get(1).GetMax(), 3.0);
  EXPECT_EQ(clone.Get(1).GetCurve(), 2);

  Orvel::Audio::Plugin::CInputMIDICCSettings inputs(3);
  inputs.Get(2).SetNumber(7);
  // Cloning replaces what was there: the collection goes from two items to three instead of
  // growing to five. The automation flag, on by default in the input settings, arrives with the
  // other fields.
  Orvel::Audio::Plugin::CloneMIDICCSettings(clone, inputs);
  ASSERT_EQ(clone.GetCount(), 3);
  EXPECT_EQ(clone.Get(2).GetNumber(), 7);
  EXPECT_TRUE(clone.Get(0).IsAutomationEnabled());

  // An empty source also clears the three items left from the previous step.
  const NormalizationTestSettings empty(0);
  Orvel::Audio::Plugin::CloneMIDICCSettings(clone, empty);
  EXPECT_EQ(clone.GetCount(), 0);
}

}  // namespace

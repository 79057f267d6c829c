/*
 * Runs the presets over a list of four legacy entries given to InitFactoryPresets in place of a
 * factory folder. The fixture puts three parameters at known values, Load applies an entry, and
 * the tests read the parameters back. Parameter 0 is the bypass, so an entry's first value belongs
 * to parameter 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dsp/info/CLegacyPresets.h"
#include "plugin/folders/Folder.h"
#include "plugin/legacy/CAudioPluginLegacyPresets.h"
#include "tests/presets/CAudioPluginPresetsTestAccess.h"
#include "tests/presets/FakePresetsHost.h"

namespace {

using Orvel::Audio::DSP::CLegacyPreset;
using Orvel::Audio::DSP::CLegacyPresets;
using Orvel::Audio::DSP::CParamsValues;
using Orvel::Audio::Plugin::CAudioPluginLegacyPreset;
using OrvelTest::CFakeParams;
using OrvelTest::CFakePresetsHost;

CParamsValues Values(std::initializer_list<double> values) {
  CParamsValues v;
  v.SetCount(static_cast<int>(values.size()));
  int i = 0;
  for (double x : values) v.Set(i++, x);
  return v;
}

// "Bypass", then two filter inputs.
struct LegacyFixture : ::testing::Test {
  // The first argument decides how the values are used: with 0 they are settings, with 1 a
  // non-zero value marks an input to randomise, and with 7 no input changes.
  CLegacyPreset entries[4] = {
      CLegacyPreset(0, "Plain", "", Values({0.5})),
      CLegacyPreset(1, "Random", "", Values({0, 1})),
      CLegacyPreset(1, "Still", "", Values({0, 0})),
      CLegacyPreset(7, "Other", "", Values({1, 1})),
  };
  CLegacyPresets list{4, entries};
  CFakePresetsHost host;

  void SetUp() override {
    host.params = std::make_unique<CFakeParams>(std::vector<std::pair<double, double>>{{0, 1}, {0, 1}, {-10, 10}});
    host.presets.InitFactoryPresets(&list, "/nonexistent");
    // Bypass starts on, so that a Load which turns it off can be seen.
    host.params->Param(0).SetValue(1);
    host.params->Param(1).SetValue(0.3);
    host.params->Param(2).SetValue(4);
  }
  double Value(int i) { return host.params->Param(i).GetValue(); }
};

TEST_F(LegacyFixture, ListAndTreeFollowTheFilter) {
  auto& factory = host.presets.GetFactoryPresets();
  ASSERT_EQ(factory.GetCount(), 4);
  EXPECT_STREQ(factory.Get(3).GetName(), "Other");
  auto& items = host.presets.GetFactoryPresetsTree().GetItems();
  ASSERT_EQ(items.GetCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(items.Get(i), i);
}

TEST_F(LegacyFixture, KindsApplyAfterBypassOff) {
  struct Case {
    int index;
    double p1, p2;  // NaN: random within the range
  };
  const double kRandom = std::nan("");
  // "Plain" holds one value, so the second input ends at 0, neither its old 4 nor its minimum of
  // -10. "Random" holds 0 and 1: the first input keeps 0.3 and the second may land anywhere in its
  // range.
  const Case cases[] = {{0, 0.5, 0}, {2, 0.3, 4}, {3, 0.3, 4}, {1, 0.3, kRandom}};
  for (const Case& c : cases) {
    // Makes new parameters with the starting values, so no case sees what the one before it left.
    SetUp();
    auto& preset = host.presets.GetFactoryPresets().Get(c.index);
    SCOPED_TRACE(preset.GetName());
    EXPECT_TRUE(preset.Load());
    EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetCurrentPreset(host.presets), c.index);
    EXPECT_EQ(host.ProgramName(), preset.GetName());
    EXPECT_EQ(Value(0), 0);
    EXPECT_EQ(Value(1), c.p1);
    if (std::isnan(c.p2)) {
      EXPECT_GE(Value(2), -10);
      EXPECT_LE(Value(2), 10);
    } else {
      EXPECT_EQ(Value(2), c.p2);
    }
    // A Load that captures a parameter to set it must also let it go.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(host.params->Param(i).IsCaptured());
  }
}

TEST_F(LegacyFixture, DetachedPresetsDoNothing) {
  CAudioPluginLegacyPreset detached;
  EXPECT_STREQ(detached.GetName(), "");
  EXPECT_FALSE(detached.Load());
  // Valid indexes are 0 to 3, so 4 is the first one past the end.
  CAudioPluginLegacyPreset past(&host.presets, 4);
  EXPECT_STREQ(past.GetName(), "");
  EXPECT_FALSE(past.Load());
  EXPECT_EQ(Value(0), 1);

  // Before the binding connects its parameters a preset is still selected.
  host.params.reset();
  // GetInputParams now returns null; the load still succeeds and names the program, with no values
  // to apply.
  EXPECT_TRUE(host.presets.GetFactoryPresets().Get(0).Load());
  EXPECT_EQ(host.ProgramName(), "Plain");
}

TEST(LegacyPresets, EmptyListUsesTheFactoryFolder) {
  CLegacyPresets empty(0, nullptr);
  CFakePresetsHost host;
  host.presets.InitFactoryPresets(&empty, "/nonexistent");
  EXPECT_EQ(host.presets.GetFactoryPresets().GetCount(), 0);
  // An empty list counts as no list at all, so no legacy presets are kept.
  EXPECT_EQ(host.presets.GetLegacyPresets(), nullptr);
}

}  // namespace

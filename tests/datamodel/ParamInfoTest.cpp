/*
 * Checks how a parameter description keeps its texts, type, range, text converter and position
 * mapper, and when it reports a change. An EventCounter listens to the changed event, and Take is
 * read between steps so that each count covers only the calls since the last one. TrackedConverter
 * makes ownership visible by setting a flag in the test when it is destroyed. The copy tests
 * compare pointers to show that objects are separate, and mapped values to show that they behave
 * alike.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CLogPositionMapper.h"
#include "datamodel/objects/CParamInfo.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

// A converter that reports its own destruction.
class TrackedConverter : public CEnumToText {
 public:
  // The flag is held by reference, so it must outlive the converter.
  explicit TrackedConverter(bool& destroyed) : CEnumToText("a;b"), mDestroyed(destroyed) { mDestroyed = false; }
  ~TrackedConverter() override { mDestroyed = true; }

 private:
  bool& mDestroyed;
};

// With no converter given, the type picks one: boolean and integer print no decimals (3.2 reads
// "3"), real prints two.
TEST(ParamInfo, DefaultConverterFollowsTheType) {
  const CParamInfo boolean(kParamTypeBoolean, "Switch", nullptr, nullptr, nullptr, 0, 1, 0);
  const CParamInfo real(kParamTypeReal, "Mix", "%", nullptr, nullptr, 0, 1, 0.5);
  const CParamInfo integer(kParamTypeInteger, "Steps", nullptr, nullptr, nullptr, 0, 8, 0);
  EXPECT_EQ(ValueToString(*boolean.GetValueToText(), 1), "1");
  EXPECT_EQ(ValueToString(*real.GetValueToText(), 0.5), "0.50");
  EXPECT_EQ(ValueToString(*integer.GetValueToText(), 3.2), "3");
}

TEST(ParamInfo, KeepsNullTextsAndUsesLinearMappingByDefault) {
  const CParamInfo info(kParamTypeReal, "Gain", nullptr, "Overall gain", nullptr, -40, 40, 0);
  EXPECT_STREQ(info.GetName(), "Gain");
  // A null unit stays null and is not turned into an empty text, so readers of the unit must
  // expect null.
  EXPECT_EQ(info.GetUnit(), nullptr);
  EXPECT_STREQ(info.GetDescription(), "Overall gain");
  ASSERT_NE(info.GetPositionMapper(), nullptr);
  // (0 + 40) / 80 = 0.5 on the linear mapping.
  EXPECT_DOUBLE_EQ(info.GetPositionMapper()->ValueToPosition(0), 0.5);

  const CParamInfo empty;
  EXPECT_EQ(empty.GetType(), kParamTypeReal);
  EXPECT_STREQ(empty.GetName(), "");
  EXPECT_EQ(empty.GetMin(), 0);
  EXPECT_EQ(empty.GetMax(), 0);
}

// The numeric and type setters notify only when the stored value changes, and they refuse NaN. The
// text setters notify on each call, even with the text already held.
TEST(ParamInfo, NotifiesByTheSetterRules) {
  CParamInfo info(kParamTypeReal, "Gain", "dB", nullptr, nullptr, -40, 40, 0);
  EventCounter changed(info.GetChangedEvent());
  struct Step {
    const char* what;
    std::function<void()> apply;
    int notifications;
  };
  // The steps run in order on one object, so the later ones and the checks after the loop build on
  // the range set by the earlier ones.
  const Step steps[] = {
      {"same min", [&] { info.SetMin(-40); }, 0},
      {"NaN min", [&] { info.SetMin(std::numeric_limits<double>::quiet_NaN()); }, 0},
      {"NaN max", [&] { info.SetMax(std::numeric_limits<double>::quiet_NaN()); }, 0},
      {"NaN default", [&] { info.SetDefault(std::numeric_limits<double>::quiet_NaN()); }, 0},
      {"same type", [&] { info.SetType(kParamTypeReal); }, 0},
      {"new min", [&] { info.SetMin(-20); }, 1},
      {"new max", [&] { info.SetMax(20); }, 1},
      {"new default", [&] { info.SetDefault(3); }, 1},
      {"new type", [&] { info.SetType(kParamTypeInteger); }, 1},
      {"same name", [&] { info.SetName("Gain"); }, 1},
      {"same unit", [&] { info.SetUnit("dB"); }, 1},
      {"description", [&] { info.SetDescription(nullptr); }, 1},
  };
  for (const auto& step : steps) {
    step.apply();
    EXPECT_EQ(changed.Take(), step.notifications) << step.what;
  }
  EXPECT_EQ(info.GetMin(), -20);
  EXPECT_EQ(info.GetMax(), 20);
  EXPECT_EQ(info.GetDefault(), 3);
  // The embedded mapper follows type and range.
  EXPECT_DOUBLE_EQ(info.GetPositionMapper()->PositionToValue(0.26), -10);
}

TEST(ParamInfo, ReplacingConvertersDestroysOnlyOwnedOthers) {
  bool firstGone = false;
  bool secondGone = false;
  auto* first = new TrackedConverter(firstGone);
  // The description owns this converter from here on, so the test never deletes it.
  CParamInfo info(kParamTypeInteger, "Mode", nullptr, nullptr, first, 0, 1, 0);
  EventCounter changed(info.GetChangedEvent());

  info.SetValueToText(first, true);  // the same object again: kept alive
  EXPECT_FALSE(firstGone);
  EXPECT_EQ(changed.Take(), 1);

  auto* second = new TrackedConverter(secondGone);
  info.SetValueToText(second, false);  // borrowed from now on
  // Replacing an owned converter destroys it, even when the new one is only borrowed.
  EXPECT_TRUE(firstGone);
  info.SetValueToText(nullptr, true);
  // A borrowed converter is let go without being destroyed.
  EXPECT_FALSE(secondGone);
  EXPECT_EQ(info.GetValueToText(), nullptr);
  // Still the test's own object; it is freed only after the description has stopped pointing at
  // it.
  delete second;
}

TEST(ParamInfo, CopiesDeeplyWithOneNotification) {
  CParamInfo source(kParamTypeInteger, "Shape", "", "Band shape", new CEnumToText("Normal;Notch"), 0, 1, 1,
                    new CLogPositionMapper(kParamTypeReal, 20, 22000));
  CParamInfo target;
  EventCounter changed(target.GetChangedEvent());
  target.CopyFrom(source);
  // All fields arrive under a single notification, so a listener does not see a half-copied
  // description.
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_STREQ(target.GetName(), "Shape");
  EXPECT_STREQ(target.GetUnit(), "");
  EXPECT_STREQ(target.GetDescription(), "Band shape");
  EXPECT_EQ(target.GetType(), kParamTypeInteger);
  EXPECT_EQ(target.GetDefault(), 1);
  EXPECT_NE(target.GetValueToText(), source.GetValueToText());
  EXPECT_EQ(ValueToString(*target.GetValueToText(), 1), "Notch");
  EXPECT_NE(target.GetPositionMapper(), source.GetPositionMapper());
  // The logarithmic mapper came along: halfway between 20 and 22000 is their geometric mean, 20 *
  // sqrt(1100) = 663.32.
  EXPECT_NEAR(target.GetPositionMapper()->PositionToValue(0.5), 663.32, 0.005);

  target.CopyFrom(target);  // copying onto itself changes nothing
  // Needs a live converter after the self-copy; dropping the old one before cloning from the
  // source would leave nothing to clone.
  EXPECT_EQ(ValueToString(*target.GetValueToText(), 0), "Normal");

  // A copy owns a mapper of its own even when the source used its embedded one.
  const CParamInfo linear(kParamTypeReal, "Mix", nullptr, nullptr, nullptr, 0, 10, 5);
  CParamInfo copy(linear);
  EXPECT_NE(copy.GetPositionMapper(), linear.GetPositionMapper());
  EXPECT_EQ(copy.GetUnit(), nullptr);
  EXPECT_DOUBLE_EQ(copy.GetPositionMapper()->ValueToPosition(5), 0.5);
  // Copies do not share listeners.
  EventCounter copyChanged(copy.GetChangedEvent());
  CParamInfo assigned;
  assigned = copy;
  EXPECT_EQ(copyChanged.Count(), 0);
  EXPECT_STREQ(assigned.GetName(), "Mix");
}

// The range and type setters retune only the embedded linear mapper. A copy maps through its own
// clone of the source's mapper, so it goes on mapping 0 to 10 until it is switched back to the
// embedded one.
TEST(ParamInfo, ACopyKeepsTheCopiedMappingWhenItsRangeChanges) {
  const CParamInfo source(kParamTypeReal, "Mix", "%", nullptr, nullptr, 0, 10, 5);
  struct Case {
    const char* change;
    void (*apply)(CParamInfo&);
  };
  const Case cases[] = {
      {"min", [](CParamInfo& info) { info.SetMin(5); }},
      {"max", [](CParamInfo& info) { info.SetMax(20); }},
      {"type", [](CParamInfo& info) { info.SetType(kParamTypeInteger); }},
  };
  for (const Case& c : cases) {
    CParamInfo copy(source);
    CParamInfo assigned;
    assigned = source;
    // Copy construction and assignment have to behave the same here.
    for (CParamInfo* info : {&copy, &assigned}) {
      c.apply(*info);
      EXPECT_DOUBLE_EQ(info->GetPositionMapper()->ValueToPosition(7.5), 0.75) << c.change;
      EXPECT_DOUBLE_EQ(info->GetPositionMapper()->PositionToValue(0.25), 2.5) << c.change;
      // A copy of the copy maps as the copy does.
      const CParamInfo again(*info);
      EXPECT_DOUBLE_EQ(again.GetPositionMapper()->PositionToValue(0.25), 2.5) << c.change;
      // The embedded mapper has followed the change, so position 0.25 now gives 6.25 with min 5, 5
      // with max 20, and 3 with the integer type, where 2.5 is rounded.
      info->SetPositionMapper(info->GetLinearMapper(), false);
      EXPECT_NE(info->GetPositionMapper()->PositionToValue(0.25), 2.5) << c.change;
    }
  }
  EXPECT_DOUBLE_EQ(source.GetPositionMapper()->PositionToValue(0.25), 2.5);
}

TEST(ParamInfo, SetPositionMapperCanReturnToTheEmbeddedOne) {
  CParamInfo info(kParamTypeReal, "Freq", "Hz", nullptr, nullptr, 20, 22000, 1000);
  info.SetPositionMapper(new CLogPositionMapper(kParamTypeReal, 20, 22000), true);
  EXPECT_NEAR(info.GetPositionMapper()->PositionToValue(0.5), 663.32, 0.005);
  // The embedded mapper is part of the description, so passing it as owned must not lead to its
  // deletion. The logarithmic mapper set before it was owned and is replaced here.
  info.SetPositionMapper(info.GetLinearMapper(), true);
  // Linear midpoint: 20 + 0.5 * 21980 = 11010.
  EXPECT_DOUBLE_EQ(info.GetPositionMapper()->PositionToValue(0.5), 11010);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects

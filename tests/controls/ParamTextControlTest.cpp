/*
 * Checks the text shown for a parameter and what typed text does to it. A viewer formats the value
 * through a converter and a template with the unit; a control also parses typed text, writes the
 * result to the parameter and shows the text of the value that came of it. A builder turns a
 * semicolon-separated list into value names inside the parameter's description, which a bound
 * viewer then shows. Helpers make the parameters, and the tests compare their values, texts and
 * event counts.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datamodel/controls/CParamTextControl.h"
#include "datamodel/controls/CParamTextEnumValueBuilderString.h"
#include "datamodel/controls/CParamTextViewer.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CEnumToText.h"
#include "tests/controls/EventRecorder.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Controls {
namespace {

using Objects::CCaptureParam;
using Objects::kParamTypeBoolean;
using Objects::kParamTypeInteger;
using Objects::kParamTypeReal;
using OrvelTest::EventCounter;

// The minimum is passed again as the last argument. The value follows once the description is
// complete.
std::unique_ptr<CCaptureParam> MakeTextParam(int type, double min, double max, double value, const char* unit = "") {
  auto param = std::make_unique<CCaptureParam>();
  // Built whole, so the description gets its type's default converter.
  param->GetInfo().CopyFrom(Objects::CParamInfo(type, "", unit, "", nullptr, min, max, min));
  param->SetValue(value);
  return param;
}

// The starting value of -3 is what the tests expect to find again after unreadable input.
std::unique_ptr<CCaptureParam> MakeGain() {
  auto gain = MakeTextParam(kParamTypeReal, -40, 40, -3, "dB");
  gain->GetInfo().SetName("Gain");
  return gain;
}

// Value 1 selects the second name, "Notch", because names count from the minimum of 0. The
// converter is handed over and not deleted here.
std::unique_ptr<CCaptureParam> MakeEnum() {
  auto mode = MakeTextParam(kParamTypeInteger, 0, 1, 1);
  mode->GetInfo().SetValueToText(new Objects::CEnumToText("Normal;Notch"), true);
  return mode;
}

// Reads every text as NaN, as a converter from outside might.
class CNaNReader : public Objects::IParamValueToText {
 public:
  // Hands out a new array through the reference, so whoever calls it has to release it with
  // delete[].
  void ToText(char*& text, double) const override { text = new char[2]{'?', '\0'}; }
  // Reports success along with NaN, so a control that trusts the return value alone would write
  // NaN to its parameter.
  bool FromText(const char*, double& value) const override {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  IParamValueToText* Clone() const override { return new CNaNReader; }
};

TEST(ParamTextViewer, ShowsTheValueWithItsUnit) {
  auto gain = MakeGain();
  auto toggle = MakeTextParam(kParamTypeBoolean, 0, 1, 1);
  auto mode = MakeEnum();
  // The temporary viewer lives until the comparison is done, so its text pointer is still valid
  // there. Do not keep the pointer beyond the statement.
  EXPECT_STREQ(CParamTextViewer(*gain).GetValue(), "-3.00 dB");
  // The default template puts a space before the unit, and it remains when the unit is empty.
  EXPECT_STREQ(CParamTextViewer(*toggle).GetValue(), "1 ");
  EXPECT_STREQ(CParamTextViewer(*mode).GetValue(), "Notch ");
}

TEST(ParamTextViewer, FollowsValueInfoFormatAndConnection) {
  auto gain = MakeGain();
  auto mode = MakeEnum();
  CParamTextViewer viewer(*gain);
  EventCounter changed(viewer.GetValueChangedEvent());
  gain->SetValue(6);
  EXPECT_STREQ(viewer.GetValue(), "6.00 dB");
  gain->GetInfo().SetUnit("dBFS");
  EXPECT_STREQ(viewer.GetValue(), "6.00 dBFS");
  // This template has no space between its parts, and the value now appears with one decimal.
  viewer.GetConverter().SetTemplate("{value}{unit}");
  EXPECT_STREQ(viewer.GetValue(), "6.0dBFS");
  // One event each for the value, the unit and the template. Take also resets the count for the
  // next step.
  EXPECT_EQ(changed.Take(), 3);
  gain->GetInfo().SetName("Level");  // same text
  EXPECT_EQ(changed.Take(), 0);

  viewer.Connect(*mode);
  EXPECT_STREQ(viewer.GetValue(), "1.0");  // the format stays the one chosen at construction
  EXPECT_EQ(changed.Take(), 1);
  // The old parameter is no longer followed, so its change raises nothing.
  gain->SetValue(1);
  EXPECT_EQ(changed.Take(), 0);
}

TEST(ParamTextViewer, RepeatsTheParametersGesture) {
  auto gain = MakeGain();
  CParamTextControl control(*gain);
  EventCounter begun(control.GetCaptureBegunEvent());
  EventCounter ended(control.GetCaptureEndedEvent());
  // The gesture goes to the parameter, and the control reports one begin and one end of its own.
  control.BeginCapture();
  EXPECT_TRUE(gain->IsCaptured());
  EXPECT_TRUE(control.IsCaptured());
  control.EndCapture();
  EXPECT_EQ(begun.Count(), 1);
  EXPECT_EQ(ended.Count(), 1);
}

// The second begin does not nest, so a single end is enough to close the gesture. Connect ends it
// on the old parameter and begins it on the new one, which gives each parameter one begin and one
// end in total.
TEST(ParamTextControl, RebindingEndsItsOpenGestureOnTheOldParameterOnceAndCarriesItOver) {
  auto gain = MakeGain();
  auto other = MakeGain();
  CParamTextControl control(*gain);
  EventCounter gainBegun(gain->GetCaptureBegunEvent());
  EventCounter gainEnded(gain->GetCaptureEndedEvent());
  EventCounter otherBegun(other->GetCaptureBegunEvent());
  EventCounter otherEnded(other->GetCaptureEndedEvent());
  control.BeginCapture();
  control.BeginCapture();
  control.Connect(*other);
  EXPECT_FALSE(gain->IsCaptured());
  EXPECT_TRUE(other->IsCaptured());
  control.EndCapture();
  control.EndCapture();
  EXPECT_FALSE(other->IsCaptured());
  control.Connect(*gain);  // nothing open: nothing begun
  EXPECT_FALSE(gain->IsCaptured());
  EXPECT_EQ(gainBegun.Count(), 1);
  EXPECT_EQ(gainEnded.Count(), 1);
  EXPECT_EQ(otherBegun.Count(), 1);
  EXPECT_EQ(otherEnded.Count(), 1);
}

TEST(ParamTextControl, TypedText) {
  struct Case {
    std::string typed;
    double value;
    const char* shown;
  };
  // Numbers outside -40 to 40 are held at the nearer end, and a comma works as the decimal sign.
  // Text that is no number leaves -3, and so do "nan" and numbers too large for a double: "1e999"
  // and ten thousand sevens are refused, not cut to 40.
  const Case cases[] = {
      {"12", 12, "12.00 dB"},
      {"3,5", 3.5, "3.50 dB"},
      {"100", 40, "40.00 dB"},
      {"-1e6", -40, "-40.00 dB"},
      {"abc", -3, "-3.00 dB"},
      {"", -3, "-3.00 dB"},
      {"nan", -3, "-3.00 dB"},
      {"1e999", -3, "-3.00 dB"},
      {std::string(10000, '7'), -3, "-3.00 dB"},
      {std::string(10000, 'x'), -3, "-3.00 dB"},
  };
  for (const auto& c : cases) {
    auto gain = MakeGain();
    CParamTextControl control(*gain);
    std::vector<std::string> seen;
    // Records the text visible at each notification, as a display that redraws on this event would
    // show it.
    EventCounter changed(control.GetValueChangedEvent(), [&] { seen.emplace_back(control.GetValue()); });
    control.SetValue(c.typed.c_str());
    // Shortened so that a failure does not print ten thousand characters.
    EXPECT_EQ(gain->GetValue(), c.value) << c.typed.substr(0, 20);
    EXPECT_STREQ(control.GetValue(), c.shown) << c.typed.substr(0, 20);
    // ASSERT stops the test here, because back() on an empty vector is undefined. An event is
    // required even when the value stays the same, or a display would keep the rejected text.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), c.shown);
  }
}

TEST(ParamTextControl, UnreadableTextIsShownThenReplaced) {
  auto gain = MakeGain();
  CParamTextControl control(*gain);
  std::vector<std::string> seen;
  EventCounter changed(control.GetValueChangedEvent(), [&] { seen.emplace_back(control.GetValue()); });
  control.SetValue("abc");
  // Two notifications: the first shows the text as typed, the second restores the text of the
  // unchanged value.
  EXPECT_EQ(seen, (std::vector<std::string>{"abc", "-3.00 dB"}));
  // A null text is accepted and leaves the shown value alone.
  control.SetValue(nullptr);
  EXPECT_STREQ(control.GetValue(), "-3.00 dB");
}

TEST(ParamTextControl, ReadsNamesAndRefusesNaN) {
  auto mode = MakeEnum();
  auto other = MakeGain();
  // Starts at the other name, so that reading "Notch" has to change the value.
  mode->SetValue(0);
  CParamTextControl control(*mode);
  control.SetValue("Notch");
  EXPECT_EQ(mode->GetValue(), 1);
  EXPECT_STREQ(control.GetValue(), "Notch ");

  auto odd = MakeTextParam(kParamTypeReal, 0, 10, 4);
  odd->GetInfo().SetValueToText(new CNaNReader, true);
  CParamTextControl oddControl(*odd);
  oddControl.SetValue("anything");
  // The NaN is refused although the converter reported success. The text still comes from that
  // converter, followed by the template's space.
  EXPECT_EQ(odd->GetValue(), 4);
  EXPECT_STREQ(oddControl.GetValue(), "? ");

  // After moving from a named parameter to a numeric one, "7" is read as a number and written to
  // the new parameter alone.
  control.Connect(*other);
  control.SetValue("7");
  EXPECT_EQ(other->GetValue(), 7);
  EXPECT_EQ(mode->GetValue(), 1);
}

TEST(EnumValueBuilder, NamesTheValuesFromTheMinimum) {
  // A negative minimum too: with -1, -1 is the first name and 1 the last.
  for (double min : {-1.0, 0.0, 1.0}) {
    auto param = MakeTextParam(kParamTypeInteger, min, min + 2, min);
    Objects::CParamTextEnumValueBuilderString builder(param->GetInfo());
    CParamTextViewer viewer(*param);
    // Set after the viewer exists, so the viewer must pick up the names through the description.
    builder.SetValue("Low;Mid;High");
    const char* names[] = {"Low ", "Mid ", "High "};
    for (int i = 0; i < 3; ++i) {
      // The name's index is the value minus the minimum: with a minimum of -1, value 0 has index 1
      // and shows "Mid".
      param->SetValue(min + i);
      EXPECT_STREQ(viewer.GetValue(), names[i]) << min;
    }
    // Subscribed after the first list, so the counters see the repeated one alone; an identical
    // list must notify nobody.
    EventCounter infoChanged(param->GetInfo().GetChangedEvent());
    EventCounter builderChanged(builder.GetValueChangedEvent());
    builder.SetValue("Low;Mid;High");
    EXPECT_EQ(infoChanged.Count(), 0);
    EXPECT_EQ(builderChanged.Count(), 0);
  }
}

TEST(EnumValueBuilder, ListsFromOutside) {
  auto param = MakeTextParam(kParamTypeInteger, 0, 20000, 9999);
  CParamTextViewer viewer(*param);
  {
    Objects::CParamTextEnumValueBuilderString builder(param->GetInfo());
    std::string many;
    // Gives n0 to n9999, so the value 9999 takes the last name; the range itself runs on to 20000
    // without names.
    for (int i = 0; i < 10000; ++i) many += "n" + std::to_string(i) + ";";
    builder.SetValue(many.c_str());
    EXPECT_STREQ(viewer.GetValue(), "n9999 ");
    // Null clears the list, and a value without a name shows the fallback text.
    builder.SetValue(nullptr);
    EXPECT_STREQ(viewer.GetValue(), "Out Of Bounds ");
    builder.SetValue("A;B");
    param->SetValue(1);
    EXPECT_STREQ(viewer.GetValue(), "B ");
  }
  // The builder is gone; the info keeps names of its own.
  param->SetValue(0);
  EXPECT_STREQ(viewer.GetValue(), "A ");
  EXPECT_NE(param->GetInfo().GetValueToText(), nullptr);

  // The value 0 lies 1e300 above the minimum, far more than an integer index can hold. It must
  // show the fallback and not wrap round to the single name "X".
  auto far = MakeTextParam(kParamTypeInteger, -1e300, 0, 0);
  Objects::CParamTextEnumValueBuilderString builder(far->GetInfo());
  builder.SetValue("X");
  CParamTextViewer farViewer(*far);
  EXPECT_STREQ(farViewer.GetValue(), "Out Of Bounds ");
}

}  // namespace
}  // namespace Orvel::DataModel::Controls

/*
 * Checks a converter that fills a template from a parameter description as well as from the value.
 * Each test hands the converter a CParamInfo through SetParamInfo and compares the expanded text;
 * {text_value} goes through the description's own converter, the other numbers through the outer
 * format.
 */
#include <gtest/gtest.h>

#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamDataToText.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Objects {
namespace {
using OrvelTest::EventCounter;

TEST(ParamDataToText, NamesTheDescription) {
  CParamDataToText converter("%.1f", false, "{name}: {text_value} {unit}");
  EventCounter changed(converter.GetChangedEvent());
  converter.SetParamInfo(CParamInfo(kParamTypeReal, "Gain", "dB", "Overall gain",
                                    new CParamValueToText("%+.1f", false, "{value}"), -40, 40, 0));
  EXPECT_EQ(changed.Count(), 1);
  // 3.25 is an exact tie, so one decimal rounds to the even digit; the plus sign shows that the
  // description's converter wrote it.
  EXPECT_EQ(ValueToString(converter, 3.25), "Gain: +3.2 dB");

  converter.SetTemplate("[{min}..{max}] {default} {comment} {value} {bogus}");
  EXPECT_EQ(ValueToString(converter, 1), "[-40.0..40.0] 0.0 Overall gain 1.0 {bogus}");
}

TEST(ParamDataToText, MissingTextsExpandToNothing) {
  CParamDataToText converter("%.0f", false, "<{name}|{unit}|{comment}>");
  converter.SetParamInfo(CParamInfo(kParamTypeInteger, nullptr, nullptr, nullptr, nullptr, 0, 1, 0));
  EXPECT_EQ(ValueToString(converter, 0), "<||>");
}

TEST(ParamDataToText, ReadsThroughTheDescriptionsConverterFirst) {
  CParamDataToText converter("%.0f", false, "{text_value}");
  converter.SetParamInfo(
      CParamInfo(kParamTypeInteger, "Mode", nullptr, nullptr, new CEnumToText("Smooth;Sharp"), 0, 1, 0));
  EXPECT_EQ(ValueToString(converter, 1), "Sharp");
  double value = -1;
  EXPECT_TRUE(converter.FromText("Sharp", value));
  EXPECT_EQ(value, 1);
  // No name matches "0", so it is read as a number.
  EXPECT_TRUE(converter.FromText("0", value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(converter.FromText("sharp", value));

  // A copy keeps the formatting but starts with an empty description.
  IParamValueToText* copy = converter.Clone();
  // The empty description brings the default real converter with its two decimals, hence "1.00"
  // and not the "1" of the copied %.0f.
  EXPECT_EQ(ValueToString(*copy, 1), "1.00");
  delete copy;
}

}  // namespace
}  // namespace Orvel::DataModel::Objects

/*
 * Holds the thirteen parameters as a table of expected names, units, ranges, defaults and texts,
 * and compares each row with what the setup function writes for that index. Row order is therefore
 * part of the check: a row's position is the parameter's index. Numeric parameters and two-way
 * switches take different branches, because their values are turned into text by different
 * classes.
 */
#include <gtest/gtest.h>

#include <string>

#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CParamValueToText.h"
#include "filters/tovraeq/TovraEQParamInfos.h"

using namespace PluginsFilters;
using namespace Orvel::DataModel::Objects;

namespace {

struct InfoRow {
  const char* name;
  // 2 for the numeric parameters and 0 for the two-way switches; the position check below also
  // branches on it.
  int type;
  const char* unit;
  double min, max, def;
  const char* format;  // number format, or null for a list of names
  // Two names joined by a semicolon, the first shown for value 0 and the second for value 1; null
  // when a number format is given.
  const char* names;
};

const InfoRow kTable[] = {
    {"Gain", 2, "dB", -40, 40, 0, "%.2f", nullptr},    {"120 Hz", 2, "dB", -40, 40, 0, "%.2f", nullptr},
    {"330 Hz", 2, "dB", -40, 40, 0, "%.2f", nullptr},  {"640 Hz", 2, "dB", -40, 40, 0, "%.2f", nullptr},
    {"1.2 kHz", 2, "dB", -40, 40, 0, "%.2f", nullptr}, {"2.5 kHz", 2, "dB", -40, 40, 0, "%.2f", nullptr},
    {"5 kHz", 2, "dB", -40, 40, 0, "%.2f", nullptr},   {"10 kHz", 2, "dB", -40, 40, 0, "%.2f", nullptr},
    {"16 kHz", 2, "dB", -40, 40, 0, "%.2f", nullptr},  {"Shape", 0, "", 0, 1, 0, nullptr, "Normal;Notch"},
    {"Mode", 0, "", 0, 1, 0, nullptr, "Smooth;Sharp"}, {"Mix", 2, "%", 0, 100, 100, "%.0f", nullptr},
    {"Analysis", 0, "", 0, 1, 1, nullptr, "Off;On"},
};

TEST(TovraEQParamInfos, ThirteenParametersAsTheUserSeesThem) {
  for (int i = 0; i < 13; ++i) {
    const InfoRow& row = kTable[i];
    SCOPED_TRACE(row.name);
    CParamInfo info;
    SetupTovraEQParamInfo(i, info);
    EXPECT_STREQ(info.GetName(), row.name);
    EXPECT_EQ(info.GetType(), row.type);
    EXPECT_STREQ(info.GetUnit(), row.unit);
    EXPECT_EQ(info.GetMin(), row.min);
    EXPECT_EQ(info.GetMax(), row.max);
    EXPECT_EQ(info.GetDefault(), row.def);
    ASSERT_NE(info.GetValueToText(), nullptr);
    if (row.format) {
      // The cast also checks the kind of converter: a parameter with the wrong one gives null and
      // stops the test before it is used.
      const auto* text = dynamic_cast<const CParamValueToText*>(info.GetValueToText());
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text->GetFormat(), row.format);
      EXPECT_STREQ(text->GetTemplate(), "{value}");
      EXPECT_FALSE(text->GetSIPrefix());
    } else {
      const auto* text = dynamic_cast<const CEnumToText*>(info.GetValueToText());
      ASSERT_NE(text, nullptr);
      const std::string names = row.names;
      const size_t split = names.find(';');
      EXPECT_EQ(ValueToString(*text, 0.0), names.substr(0, split));
      EXPECT_EQ(ValueToString(*text, 1.0), names.substr(split + 1));
    }
    // Linear position mapping over the range (switches snap to their two positions).
    ASSERT_NE(info.GetPositionMapper(), nullptr);
    // The point three quarters up the range: for -40..40 it is 20 and must map to 0.75. For a
    // switch it is 0.75, which snaps to position 1.
    const double position = info.GetPositionMapper()->ValueToPosition(0.25 * row.min + 0.75 * row.max);
    EXPECT_DOUBLE_EQ(position, row.type == 2 ? 0.75 : 1.0);
    EXPECT_DOUBLE_EQ(info.GetPositionMapper()->PositionToValue(0.0), row.min);
  }
}

}  // namespace

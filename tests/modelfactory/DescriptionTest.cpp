// Descriptions and value display read from attributes.
#include <string>

#include "core/attributes/CNamedAttributes.h"
#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CParamValueToText.h"
#include "tests/modelfactory/ModelFactoryFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;

// Feeds attribute sets to the factory's description and value format readers and checks the type,
// range, default, display text and warnings that come out. Rows of Pair lists become
// CNamedAttributes through DescriptionAttrs, and Text renders a number with the converter the
// filled description carries. The fixture's log is shared by all rows of a table, so each loop
// clears it first; otherwise the warning counts would add up. The last test goes through the
// parser instead, because only there is an element name known for the warning.
struct Pair {
  const char* name;
  const char* value;
};

Containers::CNamedAttributes DescriptionAttrs(std::initializer_list<Pair> pairs) {
  Containers::CNamedAttributes attributes;
  for (const Pair& p : pairs) attributes.SetValue(p.name, p.value);
  return attributes;
}

// ToText hands its result back as an array the caller must release with delete[], so the text is
// copied first. A null result reads as an empty string.
std::string Text(const CParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText()->ToText(text, value);
  std::string result(text != nullptr ? text : "");
  delete[] text;
  return result;
}

// The rows trace how the type decides the range. Off;On from minimum 0 gives maximum 0 + 2 - 1 =
// 1, and a stated maximum of 2 is overruled with a warning. The trailing separator in "Off;On;"
// counts as a third, empty name, hence maximum 2 with no text. Names are ignored for an integer,
// and "Boolean" with a capital is not recognized, so its range stays as written.
TEST_F(ModelFactoryTest, DescriptionAttributes) {
  const struct {
    std::initializer_list<Pair> attributes;
    int type;
    double min, max, defaultValue;
    const char* textOfMax;
    int warnings;
  } cases[] = {
      {{{"type", "boolean"}}, 0, 0, 1, 0, "1.0", 0},
      {{{"type", "boolean"}, {"max", "5"}}, 0, 0, 5, 0, "5.0", 0},
      {{{"type", "enumeration"}, {"min", "0"}, {"enum_values", "Off;On"}}, 1, 0, 1, 0, "On", 0},
      {{{"type", "enumeration"}, {"min", "0"}, {"max", "2"}, {"enum_values", "Off;On"}}, 1, 0, 1, 0, "On", 1},
      {{{"type", "enumeration"}, {"enum_values", "Off;On;"}}, 1, 0, 2, 0, "", 0},
      {{{"type", "integer"}, {"max", "3"}, {"enum_values", "Off;On"}}, 1, 0, 3, 0, "3.0", 0},
      {{{"type", "Boolean"}, {"min", "-2"}, {"max", "4"}, {"default", "1"}}, 2, -2, 4, 1, "4.0", 0},
      // Numbers that are not numbers, or not finite, leave the field as it was.
      {{{"min", "abc"}, {"max", "inf"}, {"default", "nan"}}, 2, 0, 0, 0, "0.0", 0},
  };
  for (const auto& c : cases) {
    log.Clear();
    CParamInfo info;
    const Containers::CNamedAttributes attributes = DescriptionAttrs(c.attributes);
    EXPECT_TRUE(factory->ReadParamInfoAttributes(info, attributes, nullptr));
    // The row index, taken from the address of c; this works only while c is a reference into the
    // table, not a copy.
    const std::string label = std::to_string(&c - cases);
    EXPECT_EQ(info.GetType(), c.type) << label;
    EXPECT_DOUBLE_EQ(info.GetMin(), c.min) << label;
    EXPECT_DOUBLE_EQ(info.GetMax(), c.max) << label;
    EXPECT_DOUBLE_EQ(info.GetDefault(), c.defaultValue) << label;
    EXPECT_EQ(Text(info, c.max), c.textOfMax) << label;
    EXPECT_EQ(static_cast<int>(Messages(Core::kMessageWarning).size()), c.warnings) << label;
  }
  // Only the last row's messages are left after the clearing in the loop, so this shows that
  // unreadable numbers are skipped without a warning.
  EXPECT_EQ(Messages(Core::kMessageWarning).size(), 0u);
}

// The plain "min" and "name" are decoys: had the prefix been ignored, the minimum would be 5 and
// the name "plain".
TEST_F(ModelFactoryTest, PrefixedDescriptionReadsItsOwnAttributes) {
  CParamInfo info;
  const auto attributes = DescriptionAttrs({{"x_min", "20"},
                                            {"x_max", "20000"},
                                            {"x_unit", "Hz"},
                                            {"x_name", "Freq"},
                                            {"x_comment", "c"},
                                            {"min", "5"},
                                            {"name", "plain"}});
  factory->ReadParamInfoAttributes(info, attributes, "x_");
  EXPECT_DOUBLE_EQ(info.GetMin(), 20);
  EXPECT_DOUBLE_EQ(info.GetMax(), 20000);
  EXPECT_STREQ(info.GetUnit(), "Hz");
  EXPECT_STREQ(info.GetName(), "Freq");
  EXPECT_STREQ(info.GetDescription(), "c");
}

// An accepted text is wrapped as "%" + text + "f", so ".3" gives "%.3f" and an empty text "%f". A
// refused one, or none at all, leaves the constructor's "%.1f"; only the refused one warns.
TEST_F(ModelFactoryTest, ValueFormatAttributes) {
  parser.SetRootElementName("MODEL");
  const struct {
    std::initializer_list<Pair> attributes;
    const char* format;
    bool warned;
  } cases[] = {
      {{{"value_format", ".3"}}, "%.3f", false},
      {{{"value_format", ""}}, "%f", false},
      {{{"value_format", "+08.2"}}, "%+08.2f", false},
      {{{"value_format", "abc"}}, "%.1f", true},
      // Texts that would print something other than one number are refused the same way.
      {{{"value_format", "5s%n"}}, "%.1f", true},
      {{{"value_format", ".9999"}}, "%.1f", true},
      {{{"content", "{value} dB"}}, "%.1f", false},
  };
  for (const auto& c : cases) {
    log.Clear();
    CParamValueToText converter("%.1f", true, "{value}");
    // Switched on beforehand so that the check after the read proves the read itself cleared it.
    converter.SetDropTrailingZeros(true);
    EXPECT_TRUE(factory->ReadValueFormatAttributes(converter, DescriptionAttrs(c.attributes)));
    EXPECT_STREQ(converter.GetFormat(), c.format);
    EXPECT_EQ(Messages(Core::kMessageWarning).size(), c.warned ? 1u : 0u) << c.format;
    // Flags not given are switched off on every read.
    EXPECT_FALSE(converter.GetSIPrefix());
    EXPECT_FALSE(converter.GetDropTrailingZeros());
    EXPECT_EQ(converter.GetSignificantDigits(), -1);
  }
  log.Clear();
  CParamValueToText converter("%.1f", false, "{value}");
  factory->ReadValueFormatAttributes(converter, DescriptionAttrs({{"value_format", "x1"}}));
  // No element is being parsed here, so the place for its name before the comma is empty.
  EXPECT_EQ(Messages(Core::kMessageWarning),
            (std::vector<std::string>{", 'x1' : Invalid value format. Using default."}));

  factory->ReadValueFormatAttributes(converter,
                                     DescriptionAttrs({{"drop_trailing_zeros", "true"}, {"significant_digits", "3"}}));
  EXPECT_TRUE(converter.GetDropTrailingZeros());
  EXPECT_TRUE(converter.GetSpaceBeforePrefix());
  EXPECT_EQ(converter.GetSignificantDigits(), 3);
  // The space before the prefix stays even though no prefix follows, hence the trailing blank.
  EXPECT_EQ(converter.FormatValue(2.5), "2.5 ");
}

TEST_F(ModelFactoryTest, InvalidFormatIsNamedAfterTheElement) {
  ASSERT_TRUE(Parse("<PARAM id='g' value_format='q'/>", false));
  // The bad format is only a warning: the parse above still succeeds and the name of the element
  // now leads the message.
  EXPECT_EQ(Count("PARAM, 'q' : Invalid value format. Using default."), 1);
}

}  // namespace
}  // namespace OrvelTest

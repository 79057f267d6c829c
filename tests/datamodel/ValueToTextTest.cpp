/*
 * Checks the way from numbers to texts and back: the formatting converter with its template, the
 * list of names, the check on number formats, and the parser for typed text. Most tests run a
 * table of inputs through one function. Format builds a fresh converter for each row from a
 * Settings, so no row can affect the next. CCounter is the listener that counts change
 * notifications.
 */
#include <clocale>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamValueToText.h"
#include "datamodel/objects/NumberFormat.h"
#include "datamodel/objects/ParamRounding.h"
#include "datamodel/objects/ParseParamText.h"
#include "tests/support/NonFinite.h"

namespace Orvel::DataModel::Objects {
namespace {

struct Settings {
  const char* format;
  bool si;
  const char* textTemplate;
  // -1 switches the rounding to significant digits off.
  int digits;
  bool dropZeros;
  bool space;
};

struct FormatCase {
  Settings settings;
  double value;
  const char* expected;
};

std::string Format(const Settings& s, double value) {
  CParamValueToText converter(s.format, s.si, s.textTemplate);
  converter.SetSignificantDigits(s.digits);
  converter.SetDropTrailingZeros(s.dropZeros);
  converter.SetSpaceBeforePrefix(s.space);
  return ValueToString(converter, value);
}

// Counts into an int of the test and is registered by address, so it must be removed before either
// of them goes away.
struct CCounter : Core::ICommand {
  int& count;
  explicit CCounter(int& c) : count(c) {}
  void Execute() override { ++count; }
};

TEST(ParamValueToText, FormatsNumbers) {
  const Settings dB{"%.1f", false, "{value} dB", -1, false, false};
  const Settings hz{"%.2f", true, "{value}Hz", -1, false, false};
  // The space stands even when no prefix follows it, so 5 reads "5.00 " with a trailing blank.
  const Settings spaced{"%.2f", true, "{value}", -1, false, true};
  const Settings drop3{"%.3f", false, "{value}", -1, true, false};
  // Without decimals there is nothing to drop: the zeros of 100 belong to the number and must
  // stay.
  const Settings drop0{"%.0f", false, "{value}", -1, true, false};
  // The value is rounded first and then printed with the full format, so 1234.5 becomes 1230 and
  // reads "1230.00".
  const Settings sig3{"%.2f", false, "{value}", 3, false, false};
  const Settings sig2{"%.2f", false, "{value}", 2, false, false};
  const Settings exp{"%.3e", false, "{value}", -1, true, false};
  // The small prefixes have edges worth knowing. 1e-6 still reads as 1.00 micro, but 2e-6 already
  // counts as milli, where 0.002 shows as 0.00. 0.005 gets no prefix and rounds to 0.01.
  const FormatCase cases[] = {
      {dB, -3, "-3.0 dB"},          {hz, 1500, "1.50kHz"},
      {hz, 22000, "22.00kHz"},      {hz, 999, "999.00Hz"},
      {hz, 0.0005, "0.50mHz"},      {hz, 0.005, "0.01Hz"},
      {hz, 5e-7, "0.50\xC2\xB5Hz"}, {hz, 1e-6, "1.00\xC2\xB5Hz"},
      {hz, 2e-6, "0.00mHz"},        {hz, 5e-10, "0.50nHz"},
      {hz, 4.7e6, "4.70MHz"},       {hz, 2e15, "2000000000000000.00Hz"},  // beyond tera: no prefix
      {hz, -1500, "-1500.00Hz"},                                          // negative values never get a prefix
      {spaced, 2000, "2.00 k"},     {spaced, 5, "5.00 "},
      {drop3, 1.5, "1.5"},          {drop3, 2, "2"},
      {drop0, 100, "100"},          {drop0, 0, "0"},
      {sig3, 1234.5, "1230.00"},    {sig2, 0.0123, "0.01"},
      {exp, 1.5, "1.500e+00"},  // an exponent keeps its zeros
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.settings, c.value), c.expected) << c.value;
}

TEST(ParamValueToText, NonFiniteValuesGetNoPrefix) {
  const Settings hz{"%.2f", true, "{value}Hz", 3, true, false};
  EXPECT_EQ(Format(hz, kNaN), "nanHz");
  EXPECT_EQ(Format(hz, kInf), "infHz");
  // The smallest double gets no small prefix either; its 0.00 then loses the zeros and the point.
  EXPECT_EQ(Format(hz, std::numeric_limits<double>::denorm_min()), "0Hz");
}

TEST(ParamValueToText, ExpandsTemplates) {
  struct Case {
    const char* textTemplate;
    const char* expected;
  };
  // A doubled brace writes one literal brace, so "{{value}" is text and not a placeholder. Unknown
  // keys and braces that are never closed stay as written.
  const Case cases[] = {
      {"{{value}", "{value}"},          {"a{{b{value}c", "a{b1.50c"},
      {"no braces", "no braces"},       {"{x} {value}", "{x} 1.50"},
      {"open { brace", "open { brace"}, {"ab{", "ab{"},
      {"{value}{value}", "1.501.50"},   {"", ""},
  };
  for (const auto& c : cases) {
    CParamValueToText converter("%.2f", false, c.textTemplate);
    EXPECT_EQ(ValueToString(converter, 1.5), c.expected) << c.textTemplate;
  }
}

TEST(ParamValueToText, IgnoresTheProcessLocale) {
  // A host may run with a decimal comma; our texts must not follow it.
  const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // A failed setlocale leaves the locale as it was, so skipping here needs no restoring.
  if (german == nullptr) GTEST_SKIP() << "no decimal-comma locale installed";
  CParamValueToText converter("%.2f", false, "{value}");
  EXPECT_EQ(ValueToString(converter, 1.5), "1.50");
  double value = 0;
  EXPECT_TRUE(converter.FromText("2.25", value));
  EXPECT_EQ(value, 2.25);
  // The locale belongs to the whole process; left in place it would reach the tests that run
  // later.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(ParamValueToText, SettersNotifyOnlyOnChange) {
  CParamValueToText converter("%.2f", false, "{value}");
  int notified = 0;
  CCounter counter(notified);
  converter.GetChangedEvent().AddListener(&counter);
  converter.SetFormat("%.2f");
  converter.SetTemplate("{value}");
  converter.SetSIPrefix(false);
  // -1 is the starting state, so this is no change.
  converter.SetSignificantDigits(-1);
  EXPECT_EQ(notified, 0);
  converter.SetFormat("%.1f");
  converter.SetTemplate("{value} Hz");
  converter.SetSIPrefix(true);
  converter.SetSignificantDigits(2);
  converter.SetDropTrailingZeros(true);
  converter.SetSpaceBeforePrefix(true);
  // One notification for each of the six setters above, as each of them changes its setting.
  EXPECT_EQ(notified, 6);
  // The counter is declared after the converter and is destroyed first, so the converter must not
  // keep its address.
  converter.GetChangedEvent().RemoveAllListener(&counter);

  IParamValueToText* copy = converter.Clone();
  EXPECT_EQ(ValueToString(*copy, 1500), ValueToString(converter, 1500));
  delete copy;
}

// Each object is changed in turn and the others are read again, so a setting that leaked from one
// to another would show as a wrong text.
TEST(ParamValueToText, ClonesChangeApartFromEachOther) {
  CParamValueToText original("%.2f", false, "{value} dB");
  auto* clone = dynamic_cast<CParamValueToText*>(original.Clone());
  auto* second = dynamic_cast<CParamValueToText*>(clone->Clone());
  ASSERT_TRUE(clone != nullptr && second != nullptr);
  int notified = 0;
  CCounter counter(notified);
  original.GetChangedEvent().AddListener(&counter);

  clone->SetFormat("%.0f");
  clone->SetSIPrefix(true);
  // Changes to the clone do not reach the listener registered on the original.
  EXPECT_EQ(notified, 0);
  // 1500 becomes 1.5 with the k prefix, and %.0f rounds that tie to the even 2.
  EXPECT_EQ(ValueToString(*clone, 1500), "2k dB");
  EXPECT_EQ(ValueToString(original, 1500), "1500.00 dB");
  EXPECT_EQ(ValueToString(*second, 1500), "1500.00 dB");

  original.SetTemplate("{value}");
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(ValueToString(original, 1500), "1500.00");
  EXPECT_EQ(ValueToString(*second, 1500), "1500.00 dB");
  // The second clone was made from this one and has to go on working without it.
  delete clone;
  second->SetDropTrailingZeros(true);
  EXPECT_EQ(ValueToString(*second, 1500), "1500 dB");
  EXPECT_EQ(ValueToString(original, 1500), "1500.00");
  delete second;
  original.GetChangedEvent().RemoveAllListener(&counter);
}

TEST(NumberFormat, AcceptsOnlyOneDoubleConversion) {
  struct Case {
    const char* format;
    bool valid;
  };
  // A format must take exactly one double. %s and %d expect another type, %*.2f and %.*f an extra
  // int, and %Lf a long double. %% is literal text and does not count as a conversion, but a
  // single % at the end spoils the format.
  const Case cases[] = {
      {"%.2f", true},     {"%f", true},     {"%+08.3e", true},    {"%g", true},     {"%-#10.3G", true},
      {"%lf", true},      {"%a", true},     {"%% %.1f %%", true}, {"x%.0Fy", true}, {"%s", false},
      {"%n", false},      {"%d", false},    {"%*.2f", false},     {"%.*f", false},  {"%f%f", false},
      {"%Lf", false},     {"100%", false},  {"", false},          {"%%", false},    {"%1000f", false},
      {"%.9999f", false}, {"%'.2f", false}, {"%hf", false},       {"%ls", false},   {"%.2f%", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidNumberFormat(c.format), c.valid) << c.format;
  EXPECT_FALSE(IsValidNumberFormat(nullptr));
  // The %f is fine by itself; the 300 characters before it make the format too long.
  EXPECT_FALSE(IsValidNumberFormat((std::string(300, 'x') + "%f").c_str()));
}

TEST(NumberFormat, RefusedFormatsFallBackAndOutputIsBounded) {
  // A refused or null format is replaced by one with two decimals.
  EXPECT_EQ(FormatNumber("%s%s%s%n", 1.25), "1.25");
  EXPECT_EQ(FormatNumber(nullptr, 1.25), "1.25");
  // 1e300 has 301 digits before the point, so 999 decimals would bring it to 1301 characters; the
  // result is held to kMaxNumberTextLength.
  const std::string wide = FormatNumber("%999.999f", 1e300);
  EXPECT_LE(wide.size(), static_cast<std::size_t>(kMaxNumberTextLength));
  EXPECT_FALSE(wide.empty());
}

TEST(EnumToText, ShowsNamesAndOutOfBounds) {
  const CEnumToText shape("Normal;Notch", 0);
  struct Case {
    double value;
    const char* expected;
  };
  // The value is rounded to the nearest entry, so 0.6 gives "Notch" and 1.5 is past the end. One
  // step below the first value still shows the first name: -1 reads "Normal", while -1.6 rounds to
  // -2 and is out. NaN, infinities and 1e300 match no entry.
  const Case cases[] = {
      {0, "Normal"},
      {0.4, "Normal"},
      {0.6, "Notch"},
      {1.5, "Out Of Bounds"},
      {-1, "Normal"},
      {-1.6, "Out Of Bounds"},
      {kNaN, "Out Of Bounds"},
      {kInf, "Out Of Bounds"},
      {-kInf, "Out Of Bounds"},
      {1e300, "Out Of Bounds"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueToString(shape, c.value), c.expected) << c.value;

  const CEnumToText offset("a;b;c", 5);
  // The second argument is the value of the first name, so 6 is entry 6 - 5 = 1.
  EXPECT_EQ(ValueToString(offset, 6), "b");
  EXPECT_EQ(ValueToString(offset, 1), "Out Of Bounds");

  // From a negative first value each value has its own name, halves rounded upwards.
  const CEnumToText negative("A;B;C", -1);
  const Case fromMinusOne[] = {{-1, "A"}, {-0.5, "B"},
                               {0, "B"},  {0.5, "C"},
                               {1, "C"},  {1.5, "Out Of Bounds"},
                               {-2, "A"}, {-2.6, "Out Of Bounds"}};
  for (const auto& c : fromMinusOne) EXPECT_EQ(ValueToString(negative, c.value), c.expected) << c.value;
}

TEST(EnumToText, SplitsEveryAndEmptyName) {
  const CEnumToText doubled("a;;b;", 0);
  // Three separators make four names, the second and the last of them empty. Keeping the empty
  // ones leaves the later names at their values.
  ASSERT_EQ(doubled.GetCount(), 4);
  EXPECT_STREQ(doubled.GetName(1), "");
  EXPECT_STREQ(doubled.GetName(3), "");
  const CEnumToText empty("", 0);
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_EQ(ValueToString(empty, 0), "Out Of Bounds");
}

TEST(EnumToText, ReadsNamesThenNumbers) {
  const CEnumToText shape("Normal;Notch", 0);
  double value = -1;
  EXPECT_TRUE(shape.FromText("Notch", value));
  EXPECT_EQ(value, 1);
  // A number is taken even when no name stands for it; there is no check against the list.
  EXPECT_TRUE(shape.FromText("7", value));
  EXPECT_EQ(value, 7);
  value = -1;
  EXPECT_FALSE(shape.FromText("notch", value));
  EXPECT_FALSE(shape.FromText(nullptr, value));
  // A failed reading leaves the caller's value alone.
  EXPECT_EQ(value, -1);
  IParamValueToText* copy = shape.Clone();
  EXPECT_EQ(ValueToString(*copy, 1), "Notch");
  delete copy;
}

TEST(ParseParamText, ReadsTypedText) {
  struct Case {
    const char* text;
    int type;
    bool ok;
    double expected;
  };
  // Booleans accept the exact lower-case words or a number, which is not snapped: "2" gives 2.
  // Integers stop at the first character that is no digit and keep the low 32 bits: 4294967297 is
  // 2^32 + 1 and gives 1, and the row of nines has those bits all set, which reads as -1. Reals
  // drop an unfinished exponent and end at a second separator, and a result that is not finite is
  // refused.
  const Case cases[] = {
      {"yes", kParamTypeBoolean, true, 1},
      {"true", kParamTypeTrigger, true, 1},
      {"no", kParamTypeBoolean, true, 0},
      {"false", kParamTypeBoolean, true, 0},
      {"2", kParamTypeBoolean, true, 2},
      {"on", kParamTypeBoolean, false, 0},
      {"Yes", kParamTypeBoolean, false, 0},
      {"3.7", kParamTypeInteger, true, 3},
      {"  -12abc", kParamTypeInteger, true, -12},
      {"+4", kParamTypeInteger, true, 4},
      {"x3", kParamTypeInteger, false, 0},
      {"-", kParamTypeInteger, false, 0},
      {"4294967297", kParamTypeInteger, true, 1},              // low 32 bits
      {"2147483648", kParamTypeInteger, true, -2147483648.0},  // wraps into the sign bit
      {"-2147483648", kParamTypeInteger, true, -2147483648.0},
      {"99999999999999999999999999999999999999", kParamTypeInteger, true, -1},
      {" 2.5e3x", kParamTypeReal, true, 2500},
      {"-0.5", kParamTypeReal, true, -0.5},
      {".5", kParamTypeReal, true, 0.5},
      {"1e", kParamTypeReal, true, 1},
      {"abc", kParamTypeReal, false, 0},
      {"", kParamTypeReal, false, 0},
      {"inf", kParamTypeReal, false, 0},
      {"-infinity", kParamTypeReal, false, 0},
      {"nan", kParamTypeReal, false, 0},
      {"1e999", kParamTypeReal, false, 0},
      {"1,5", kParamTypeReal, true, 1.5},  // a decimal comma is the point
      {"-3,25 dB", kParamTypeReal, true, -3.25},
      {",5", kParamTypeReal, true, 0.5},
      {"2.5,5", kParamTypeReal, true, 2.5},
      {"1,", kParamTypeReal, true, 1},
      {"1,5", kParamTypeInteger, true, 1},
      {"7.25", 99, true, 7.25},
  };
  for (const auto& c : cases) {
    // 123 is a marker that no row expects, so a failed parse that wrote to the value would be
    // noticed.
    double value = 123;
    EXPECT_EQ(ParseParamText(c.text, value, c.type), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.expected : 123) << c.text;
  }
  double value = 5;
  EXPECT_FALSE(ParseParamText(nullptr, value, kParamTypeReal));
  EXPECT_EQ(value, 5);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects

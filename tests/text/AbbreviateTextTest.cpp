// Labels shortened to a number of bytes: the fixed removal order on ASCII, and UTF-8 characters
// that are never split or removed.
#include <gtest/gtest.h>

#include <string>

#include "graphics/text/AbbreviateText.h"
#include "tests/text/Utf8Check.h"

namespace {

using Orvel::Graphics::AbbreviateText;
using Orvel::Graphics::CutAtCharacter;
using Orvel::Graphics::DropLastCharacter;
using OrvelTest::IsValidUtf8;

TEST(AbbreviateText, RemovesInTheFixedOrder) {
  struct Case {
    const char* text;
    int maximum;
    const char* expected;
  };
  const Case cases[] = {
      {"Low Cut Frequency", 17, "Low Cut Frequency"},
      {"Low Cut Frequency", 18, "Low Cut Frequency"},
      {"Low Cut Frequency", 16, "Low CutFrequency"},
      {"Low Cut Frequency", 15, "LowCutFrequency"},
      {"Frequency", 6, "Freqnc"},
      {"Low Cut Frequency", 10, "LowCtFrqnc"},
      {"Low Cut Frequency", 6, "LwCtFc"},
      {"Gain (dB)", 5, "Gn(B)"},
      {"ABCDEFGH", 3, "ABC"},
      {"a  b", 3, "a b"},
      {"Q-Factor!", 7, "QFactor"},
      {"Mississippi", 6, "Mssssp"},
      {"", 0, ""},
      {"Gain", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.maximum));
    EXPECT_EQ(AbbreviateText(c.text, c.maximum), c.expected);
  }
}

TEST(AbbreviateText, NeverSplitsOrRemovesPartsOfMultiByteCharacters) {
  // "é" is two bytes that are neither letters nor punctuation: they stay, and the last cut backs up.
  const std::string text = "Fréquence Basse";
  for (int maximum = 0; maximum <= 17; ++maximum) {
    SCOPED_TRACE(maximum);
    const std::string result = AbbreviateText(text, maximum);
    EXPECT_TRUE(IsValidUtf8(result)) << result;
    EXPECT_LE(result.size(), static_cast<std::size_t>(maximum));
  }
  EXPECT_EQ(AbbreviateText(text, 9), "FréqncBs");
  EXPECT_EQ(AbbreviateText("ÉÉÉÉ", 5), "ÉÉ");
}

TEST(AbbreviateText, OverLongLabelsAreCutFirst) {
  const std::string longText(100000, 'A');
  EXPECT_EQ(AbbreviateText(longText, 200000), std::string(Orvel::Graphics::kMaxAbbreviatedLength, 'A'));
  EXPECT_EQ(AbbreviateText(longText, 10), std::string(10, 'A'));
}

TEST(Utf8Cuts, DropWholeCharactersAndCutAtBoundaries) {
  EXPECT_EQ(DropLastCharacter("Fré"), "Fr");
  EXPECT_EQ(DropLastCharacter("ab"), "a");
  EXPECT_EQ(DropLastCharacter("a\xE2\x82\xAC"), "a");    // euro sign, three bytes
  EXPECT_EQ(DropLastCharacter("\xF0\x9F\x8E\xB5"), "");  // four bytes
  EXPECT_EQ(DropLastCharacter("a\x80"), "a");            // a stray continuation byte goes alone
  EXPECT_EQ(DropLastCharacter(""), "");
  EXPECT_EQ(CutAtCharacter("Fré", 3), "Fr");
  EXPECT_EQ(CutAtCharacter("Fré", 4), "Fré");
  EXPECT_EQ(CutAtCharacter("Fré", 9), "Fré");
}

}  // namespace

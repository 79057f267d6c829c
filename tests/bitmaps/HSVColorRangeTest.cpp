/*
 * Checks a colour range that blends two RGB ends through hue, saturation and value. The first test
 * compares the blended bytes with a table and with the floating-point result for the same
 * position. The second looks at the converted ends themselves, with hue counted from 0 to 6.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "graphics/bitmaps/CHSVColorRange.h"

namespace Orvel::Graphics {
namespace {

struct RGB {
  int r, g, b;
};

struct Case {
  const char* what;
  RGB start, end;
  double x;
  RGB expected;
};

TEST(HSVColorRange, InterpolatesHueSaturationAndValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Halfway from black to red, saturation is 0.5 and value 127.5, so red is cut to 127 and the
  // others, 63.75, to 63. Red to blue runs from hue 0 to 4 and passes green at 2. White has hue 0
  // and saturation 0, so its way to blue also passes a pale green.
  const Case cases[] = {
      {"black", {0, 0, 0}, {255, 255, 255}, 0.0, {0, 0, 0}},
      {"grey", {0, 0, 0}, {255, 255, 255}, 0.5, {127, 127, 127}},
      {"white", {0, 0, 0}, {255, 255, 255}, 1.0, {255, 255, 255}},
      {"black to red", {0, 0, 0}, {255, 0, 0}, 0.5, {127, 63, 63}},
      {"red to blue the long way", {255, 0, 0}, {0, 0, 255}, 0.5, {0, 255, 0}},
      {"white to blue", {255, 255, 255}, {0, 0, 255}, 0.5, {127, 255, 127}},
      // Outside the range and NaN hold to the ends.
      {"below", {255, 0, 0}, {0, 0, 255}, -3.0, {255, 0, 0}},
      {"above", {255, 0, 0}, {0, 0, 255}, 7.0, {0, 0, 255}},
      {"NaN", {255, 0, 0}, {0, 0, 255}, nan, {255, 0, 0}},
      {"magenta end", {255, 0, 0}, {255, 0, 255}, 1.0, {255, 0, 255}},
  };
  for (const Case& c : cases) {
    CHSVColorRange range;
    range.SetStartColor(c.start.r, c.start.g, c.start.b);
    range.SetEndColor(c.end.r, c.end.g, c.end.b);
    const CRGBColor got = range.GetColorBytes(c.x);
    EXPECT_EQ(got, (CRGBColor{static_cast<std::uint8_t>(c.expected.r), static_cast<std::uint8_t>(c.expected.g),
                              static_cast<std::uint8_t>(c.expected.b)}))
        << c.what << ": " << int{got.red} << "," << int{got.green} << "," << int{got.blue};
    const CRGBDouble unit = range.GetColor(c.x);
    // The bytes are cut, not rounded, so they may lie almost 1 below the exact value.
    EXPECT_NEAR(unit.red * 255, got.red, 1.0) << c.what;
    EXPECT_TRUE(unit.green >= 0 && unit.green <= 1 && unit.blue >= 0 && unit.blue <= 1) << c.what;
  }
}

TEST(HSVColorRange, ConvertsColoursToHSV) {
  CHSVColorRange range;
  EXPECT_EQ(range.GetEndValue(), 255);
  range.SetStartColor(200, 100, 50);
  EXPECT_EQ(range.GetStartValue(), 200);
  // The largest channel is 200 and the smallest 50: saturation is 150 / 200, and hue is (100 - 50)
  // / 150.
  EXPECT_DOUBLE_EQ(range.GetStartSaturation(), 0.75);
  EXPECT_DOUBLE_EQ(range.GetStartHue(), 1.0 / 3.0);
  range.SetEndColor(255, 0, 128);  // below 0 before the wrap
  EXPECT_DOUBLE_EQ(range.GetEndHue(), 6.0 - 128.0 / 255.0);
  range.SetEndColor(0, 0, 0);
  // Black has no hue or saturation to compute, and the values of the previous colour must not
  // remain.
  EXPECT_EQ(range.GetEndHue(), 0);
  EXPECT_EQ(range.GetEndSaturation(), 0);
}

}  // namespace
}  // namespace Orvel::Graphics

/*
 * Converts both end colours to hue, saturation and value when they are set, then mixes those three
 * numbers for each lookup and converts the result back to RGB. Both getters share Interpolate and
 * differ only in the scale of the value and in the final rounding.
 */
#include "graphics/bitmaps/CHSVColorRange.h"

#include <algorithm>
#include <cmath>

namespace Orvel::Graphics {

namespace {

struct Hsv {
  double h, s, v;
};

// Orange (255, 128, 0) gives hue 128 / 255 = 0.502, saturation 1 and value 255.
Hsv ToHsv(int r, int g, int b) {
  const int max = std::max({r, g, b});
  const int min = std::min({r, g, b});
  // Black would divide by zero below; greys leave early for the same reason, with hue 0.
  if (max == 0) return {0.0, 0.0, 0.0};
  const double range = max - min;
  Hsv hsv{0.0, range / max, static_cast<double>(max)};
  if (max == min) return hsv;
  if (max == r) {
    hsv.h = (g - b) / range;
  } else if (max == g) {
    hsv.h = (b - r) / range + 2.0;
  } else {
    hsv.h = (r - g) / range + 4.0;
  }
  // Only the red branch can go negative: magenta (255, 0, 255) gives -1, which becomes 5.
  if (hsv.h < 0.0) hsv.h += 6.0;
  return hsv;
}

}  // namespace

void CHSVColorRange::SetStartColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const Hsv hsv = ToHsv(red, green, blue);
  mStartHue = hsv.h;
  mStartSaturation = hsv.s;
  mStartValue = hsv.v;
}

void CHSVColorRange::SetEndColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const Hsv hsv = ToHsv(red, green, blue);
  mEndHue = hsv.h;
  mEndSaturation = hsv.s;
  mEndValue = hsv.v;
}

CRGBDouble CHSVColorRange::Interpolate(double x, double valueScale) const {
  // Data drawn through the range may hold NaN or run past its ends: no colour outside the two is invented.
  if (!(x > 0.0)) x = 0.0;
  if (x > 1.0) x = 1.0;
  const double s = mStartSaturation + (mEndSaturation - mStartSaturation) * x;
  const double v = (mStartValue + (mEndValue - mStartValue) * x) / valueScale;
  if (s == 0.0) return {v, v, v};
  // Hue moves straight between the ends: red (0) to blue (4) at x = 0.5 gives hue 2, which is pure
  // green.
  const double h = mStartHue + (mEndHue - mStartHue) * x;
  const int sector = std::clamp(static_cast<int>(h), 0, 5);
  // lo is the smallest component and c the spread above it, so lo + c equals v.
  const double lo = (1.0 - s) * v;
  const double c = s * v;
  switch (sector) {
    case 0:
      return {v, lo + c * h, lo};
    case 1:
      return {lo + c * (2.0 - h), v, lo};
    case 2:
      return {lo, v, lo + c * (h - 2.0)};
    case 3:
      return {lo, lo + c * (4.0 - h), v};
    case 4:
      return {lo + c * (h - 4.0), lo, v};
    default:
      return {v, lo, lo + c * (6.0 - h)};
  }
}

CRGBDouble CHSVColorRange::GetColor(double x) const {
  return Interpolate(x, 255.0);
}

CRGBColor CHSVColorRange::GetColorBytes(double x) const {
  const CRGBDouble c = Interpolate(x, 1.0);
  const auto toByte = [](double component) {
    // The cast drops the fraction: halfway from black to white is 127.5 and becomes 127.
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(component), 0, 255));
  };
  return {toByte(c.red), toByte(c.green), toByte(c.blue)};
}

}  // namespace Orvel::Graphics

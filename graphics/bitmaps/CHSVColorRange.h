#pragma once
// A two-colour scale: turns a number between 0 and 1 into a colour between a start and an end colour by
// interpolating hue, saturation and value linearly. Hue runs over 0..6 (six sectors) without wrapping, saturation
// over 0..1 and value over 0..255. A plain value; copy it per thread.
#include <cstdint>

#include "graphics/bitmaps/CRGBColor.h"

namespace Orvel::Graphics {

struct CRGBDouble {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};

class CHSVColorRange {
 public:
  // Black to white.
  CHSVColorRange() = default;

  void SetStartColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void SetEndColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  // The colour at x, components in [0, 1]. x is held to [0, 1]; NaN reads as 0.
  CRGBDouble GetColor(double x) const;
  // The same with components as bytes (truncated).
  CRGBColor GetColorBytes(double x) const;

  double GetStartHue() const { return mStartHue; }
  double GetStartSaturation() const { return mStartSaturation; }
  double GetStartValue() const { return mStartValue; }
  double GetEndHue() const { return mEndHue; }
  double GetEndSaturation() const { return mEndSaturation; }
  double GetEndValue() const { return mEndValue; }

 private:
  // value scaled by 1 / valueScale; returns the three components.
  CRGBDouble Interpolate(double x, double valueScale) const;

  double mStartHue = 0.0;
  double mStartSaturation = 0.0;
  double mStartValue = 0.0;
  double mEndHue = 0.0;
  double mEndSaturation = 0.0;
  double mEndValue = 255.0;
};

}  // namespace Orvel::Graphics

#pragma once
// The colour that pixel access and drawing surfaces take.
#include <cstdint>

namespace Orvel::Graphics {

struct CRGBColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  constexpr bool operator==(const CRGBColor&) const = default;
};

// A colour as one integer: red in the low byte, then green, then blue; the top byte is 0.
constexpr std::uint32_t PackRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return std::uint32_t{red} | std::uint32_t{green} << 8 | std::uint32_t{blue} << 16;
}

}  // namespace Orvel::Graphics

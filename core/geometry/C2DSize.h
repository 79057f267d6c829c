#pragma once
// An extent in whole pixels. Negative components are allowed here; the owners that store sizes
// decide whether they clamp.

namespace Orvel::Core {

class C2DSize {
 public:
  constexpr C2DSize() = default;
  constexpr C2DSize(int width, int height) : width(width), height(height) {}

  constexpr int GetWidth() const { return width; }
  constexpr int GetHeight() const { return height; }
  constexpr void SetWidth(int value) { width = value; }
  constexpr void SetHeight(int value) { height = value; }

  constexpr bool operator==(const C2DSize&) const = default;

  int width = 0;
  int height = 0;
};

}  // namespace Orvel::Core

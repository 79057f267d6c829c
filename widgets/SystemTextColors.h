#pragma once
// The platform's text colours as the text widgets' drawers take them.
#include <cstdint>

#include "graphics/bitmaps/CRGBColor.h"
#include "platform/windowing/GUIUtils.h"

namespace Orvel::DataModel::GUIWidgets {

inline constexpr int kSystemTextColor = 0;
inline constexpr int kSystemTextBackgroundColor = 2;

inline Graphics::CRGBColor SystemTextColor(int index) {
  const std::uint32_t packed = GUI::GUIUtils::GetSystemColor(index);
  return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
          static_cast<std::uint8_t>(packed >> 16)};
}

}  // namespace Orvel::DataModel::GUIWidgets

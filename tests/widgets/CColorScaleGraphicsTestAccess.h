#pragma once
// What the tests read of a colour scale: the colour of one sample of its strip.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/PixelFormats.h"
#include "widgets/graphs/CColorScaleGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

struct CColorScaleGraphicsTestAccess {
  // Sample i of the strip (the first is the left end, or the top when vertical); black outside the strip.
  static Graphics::CRGBColor GetSampleColor(const CColorScaleGraphics& scale, int i) {
    const Graphics::CDIBBitmap* bitmap = scale.mBitmap.get();
    if (bitmap == nullptr || bitmap->GetBits() == nullptr || i < 0 || i >= scale.GetStripLength()) return {};
    const bool vertical = bitmap->GetSize().width == 1 && bitmap->GetSize().height > 1;
    const std::size_t rowBytes = Graphics::PixelFormat::RowBytes(32, bitmap->GetSize().width);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, bitmap->GetBits() + (vertical ? rowBytes * i : 4 * static_cast<std::size_t>(i)), 4);
    return {static_cast<std::uint8_t>(pixel >> 16 & 0xFF), static_cast<std::uint8_t>(pixel >> 8 & 0xFF),
            static_cast<std::uint8_t>(pixel & 0xFF)};
  }
};

}  // namespace Orvel::DataModel::GUIWidgets

/*
 * Draws a colour legend by sampling the axis into a strip of pixels and stretching that strip over
 * the drawer. Colour, orientation and axis changes only ask for a redraw; Draw takes all samples
 * afresh each time. The bitmap is kept between draws and replaced when it is too short or lies the
 * other way.
 */
#include "widgets/graphs/CColorScaleGraphics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/bitmaps/PixelFormats.h"
#include "graphics/surface/IDrawSurface.h"
#include "math/library/FunctionsLibrary.h"
#include "widgets/graphs/GraphLimits.h"

namespace Orvel::DataModel::GUIWidgets {

CColorScaleGraphics::CColorScaleGraphics(const Controls::CParamViewerConfig& axis)
    : mAreaCommand(this, &CColorScaleGraphics::OnChanged), mAxis(axis) {
  mAxis.GetChangedEvent().AddListener(&mAreaCommand);
}

CColorScaleGraphics::~CColorScaleGraphics() {
  // The axis outlives this drawer and would otherwise keep a pointer to a destroyed command.
  mAxis.GetChangedEvent().RemoveAllListener(&mAreaCommand);
}

void CColorScaleGraphics::SetLowColor(const Graphics::CRGBColor& color) {
  mColorRange.SetStartColor(color.red, color.green, color.blue);
  NotifyRedraw();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CRGBColor& color) {
  mColorRange.SetEndColor(color.red, color.green, color.blue);
  NotifyRedraw();
}

void CColorScaleGraphics::SetVertical(int vertical) {
  if (vertical == mVertical) return;
  mVertical = vertical;
  NotifyRedraw();
}

int CColorScaleGraphics::GetStripLength() const {
  if (!mBitmap) return 0;
  const Core::C2DSize size = mBitmap->GetSize();
  // One side is a single pixel, so the larger is the length in either orientation.
  return std::max(size.width, size.height);
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* /*region*/) {
  const Core::C2DSize size = GetSize();
  surface.ClipToRect(Core::C2DRectangle(0, 0, size.width, size.height));
  const bool vertical = mVertical == 1;
  const int extent = vertical ? size.height : size.width;
  int n = extent;
  const double steps = mAxis.GetVisibleStepsCount();
  // A count of -1 keeps one sample per pixel.
  if (steps != -1) n = GraphLimits::Count(steps + 0.5, GraphLimits::kMaxScaleSamples);
  n = std::min(n, GraphLimits::kMaxScaleSamples);
  if (n > 1) {
    // At least the drawer's extent, so 5 steps on 200 pixels allocate 200, and a later change to
    // 50 steps reuses the strip.
    const int length = std::min(std::max(n, extent), GraphLimits::kMaxScaleSamples);
    if (GetStripLength() < length ||
        (mBitmap && (vertical ? mBitmap->GetSize().width : mBitmap->GetSize().height) != 1)) {
      mBitmap =
          std::make_unique<Graphics::CDIBBitmap>(vertical ? Core::C2DSize(1, length) : Core::C2DSize(length, 1), 32);
    }
    std::uint8_t* bits = mBitmap->GetBits();
    if (bits != nullptr) {
      const Objects::IConstParamInfo& info = mAxis.GetParamInfo();
      const double min = info.GetMin();
      const double max = info.GetMax();
      const std::size_t rowBytes = Graphics::PixelFormat::RowBytes(32, mBitmap->GetSize().width);
      // The first and last samples fall on the axis' ends, which needs n above 1. With n = 5 the
      // step is 0.25; a vertical strip runs 1, 0.75, 0.5, 0.25, 0, as row 0 is the top.
      const double step = 1.0 / (n - 1);
      double p = vertical ? 1.0 : 0.0;
      for (int i = 0; i < n; ++i, p += vertical ? -step : step) {
        const double fraction = Math::FunctionsLibrary::Normalize(mAxis.PositionToValue(p), min, max);
        const Graphics::CRGBColor c = mColorRange.GetColorBytes(fraction);
        const std::uint32_t pixel =
            0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | std::uint32_t{c.blue};
        std::uint8_t* at =
            vertical ? bits + rowBytes * static_cast<std::size_t>(i) : bits + 4 * static_cast<std::size_t>(i);
        std::memcpy(at, &pixel, 4);
      }
    }
  }
  if (!mBitmap || n < 1) return;
  // Only the first n pixels belong to this draw; a longer strip may hold older colours beyond
  // them.
  const Core::C2DRectangle source = vertical ? Core::C2DRectangle(0, 0, 1, n) : Core::C2DRectangle(0, 0, n, 1);
  surface.DrawBitmap(*mBitmap, source, Core::C2DRectangle(0, 0, size.width, size.height));
}

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
// What both colour maps share: how many cells a side of the map gets, bounded whatever sample rate or steps count
// a skin gives; a bitmap of cells, one pixel each, filled with opaque colours of an HSV range; and the draw that
// stretches a block of cells over the widget. GUI thread.
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/geometry/C2DRectangle.h"
#include "core/geometry/C2DSize.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/CHSVColorRange.h"

namespace Orvel::Graphics {
class IDrawSurface;
}

namespace Orvel::DataModel::GUIWidgets {

class CColorMapCells {
 public:
  // The longest side of a grid: no rate or steps count makes the work of a draw or the bitmap unbounded.
  static constexpr int kMaxGridSide = 4096;

  // Cells along pixels at rate cells per pixel, truncated; NaN, negative and rates giving less than one cell
  // give 0.
  static int CellsForRate(int pixels, float rate);
  // Cells for an axis' visible steps: int(steps + 0.5); 0 below one cell or for NaN.
  static int CellsForSteps(double steps);

  // A zeroed bitmap of exactly size cells (none for an empty size).
  void Reset(const Core::C2DSize& size);
  // Grows the bitmap, never shrinking it, until it holds size cells; a grown bitmap starts zeroed. False when it
  // has no pixels for them.
  bool Reserve(const Core::C2DSize& size);
  bool HasPixels() const { return mBits != nullptr; }
  Core::C2DSize GetSize() const { return mSize; }
  // Every cell back to zero.
  void Clear();

  // The cell takes the range's colour at z (held to [0, 1], NaN as 0), opaque. The cell must lie in the bitmap.
  void SetCell(int column, int row, const Graphics::CHSVColorRange& range, double z) {
    const Graphics::CRGBColor c = range.GetColorBytes(z);
    const std::uint32_t pixel =
        0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | std::uint32_t{c.blue};
    std::memcpy(mBits + mRowBytes * static_cast<std::size_t>(row) + 4 * static_cast<std::size_t>(column), &pixel, 4);
  }
  // The cells of the rectangle stretched over destination; nothing without pixels or for an empty rectangle.
  void DrawStretched(Graphics::IDrawSurface& surface, const Core::C2DRectangle& cells,
                     const Core::C2DRectangle& destination) const;

 private:
  friend struct CColorMapCellsTestAccess;
  void Adopt(std::unique_ptr<Graphics::CDIBBitmap> bitmap);

  std::unique_ptr<Graphics::CDIBBitmap> mBitmap;
  std::uint8_t* mBits = nullptr;
  std::size_t mRowBytes = 0;
  Core::C2DSize mSize;
};

}  // namespace Orvel::DataModel::GUIWidgets

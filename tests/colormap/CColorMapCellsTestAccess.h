#pragma once
// What the tests read of the colour maps: the colour of one grid cell.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/bitmaps/CRGBColor.h"
#include "widgets/graphs/CColorMapCells.h"
#include "widgets/graphs/CGUICurveOverTimeColorMapDrawer.h"
#include "widgets/graphs/CGUISurfaceColorMapDrawer.h"

namespace Orvel::DataModel::GUIWidgets {

struct CColorMapCellsTestAccess {
  // The colour of a cell packed as Graphics::PackRGB; 0 outside the bitmap.
  static std::uint32_t GetCellColor(const CColorMapCells& cells, int column, int row) {
    if (cells.mBits == nullptr || column < 0 || row < 0 || column >= cells.mSize.width || row >= cells.mSize.height)
      return 0;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel,
                cells.mBits + cells.mRowBytes * static_cast<std::size_t>(row) + 4 * static_cast<std::size_t>(column),
                4);
    return Graphics::PackRGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
  }
};

struct CGUISurfaceColorMapDrawerTestAccess {
  // A cell of the last draw's grid (row 0 at the top); 0 outside the grid.
  static std::uint32_t GetCellColor(const CGUISurfaceColorMapDrawer& drawer, int column, int row) {
    if (column >= drawer.mGrid.width || row >= drawer.mGrid.height) return 0;
    return CColorMapCellsTestAccess::GetCellColor(drawer.mCells, column, row);
  }
};

struct CGUICurveOverTimeColorMapDrawerTestAccess {
  // A cell of the grid; 0 outside it.
  static std::uint32_t GetCellColor(const CGUICurveOverTimeColorMapDrawer& drawer, int column, int row) {
    if (column >= drawer.mGrid.width || row >= drawer.mGrid.height) return 0;
    return CColorMapCellsTestAccess::GetCellColor(drawer.mCells, column, row);
  }
};

}  // namespace Orvel::DataModel::GUIWidgets

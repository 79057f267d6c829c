/*
 * Holds the cell counts and the bitmap of a colour map. Reset and Reserve both go through Adopt,
 * which sets the bitmap together with its pixel pointer, size and row stride, so these never
 * disagree and cells can be written straight through the pointer.
 */
#include "widgets/graphs/CColorMapCells.h"

#include <algorithm>

#include "graphics/bitmaps/PixelFormats.h"
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::DataModel::GUIWidgets {

int CColorMapCells::CellsForRate(int pixels, float rate) {
  const double cells = static_cast<double>(pixels) * static_cast<double>(rate);
  // Negated so that NaN also gives 0. Bounding before the cast keeps the double within int: 301
  // pixels at 0.5 give 150.5, so 150 cells.
  if (!(cells >= 1.0)) return 0;
  return static_cast<int>(std::min(cells, static_cast<double>(kMaxGridSide)));
}

int CColorMapCells::CellsForSteps(double steps) {
  const double rounded = steps + 0.5;
  if (!(rounded >= 1.0)) return 0;
  return static_cast<int>(std::min(rounded, static_cast<double>(kMaxGridSide)));
}

void CColorMapCells::Adopt(std::unique_ptr<Graphics::CDIBBitmap> bitmap) {
  mBitmap = std::move(bitmap);
  mBits = mBitmap ? mBitmap->GetBits() : nullptr;
  mSize = mBits != nullptr ? mBitmap->GetSize() : Core::C2DSize();
  mRowBytes = mBits != nullptr ? Graphics::PixelFormat::RowBytes(32, mSize.width) : 0;
}

void CColorMapCells::Reset(const Core::C2DSize& size) {
  // Frees the old pixels before new ones are allocated, and leaves none for an empty size.
  Adopt(nullptr);
  if (size.width > 0 && size.height > 0) Adopt(std::make_unique<Graphics::CDIBBitmap>(size, 32));
}

bool CColorMapCells::Reserve(const Core::C2DSize& size) {
  if (size.width < 1 || size.height < 1) return false;
  if (mBits != nullptr && mSize.width >= size.width && mSize.height >= size.height) return true;
  // Each side grows by itself: 100x50 asked for 60x80 becomes 100x80, and the old cells are lost.
  Reset(Core::C2DSize(std::max(size.width, mSize.width), std::max(size.height, mSize.height)));
  return mBits != nullptr;
}

void CColorMapCells::Clear() {
  if (mBits != nullptr) mBitmap->Clear();
}

void CColorMapCells::DrawStretched(Graphics::IDrawSurface& surface, const Core::C2DRectangle& cells,
                                   const Core::C2DRectangle& destination) const {
  if (mBits == nullptr || cells.IsEmpty() || destination.IsEmpty()) return;
  surface.DrawBitmap(*mBitmap, cells, destination);
}

}  // namespace Orvel::DataModel::GUIWidgets

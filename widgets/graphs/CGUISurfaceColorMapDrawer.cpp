/*
 * Shows a surface as coloured cells stretched over the drawer's area. Every draw chooses a grid
 * from the axes' steps or the sample rate, thins it to the cell limit, asks the viewer for the
 * value at each cell and colours it through the range between the low and high colour. Size, zoom
 * and viewer changes arrive through two commands, which the destructor takes off again.
 */
#include "widgets/graphs/CGUISurfaceColorMapDrawer.h"

#include <algorithm>
#include <cmath>

namespace Orvel::DataModel::GUIWidgets {

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(const Controls::ISurfaceViewer& viewer)
    : mViewer(viewer),
      mExtraPixelsCommand(this, &CGUISurfaceColorMapDrawer::OnExtraPixels),
      mAreaCommand(this, &CGUISurfaceColorMapDrawer::OnChanged) {
  mColorRange.SetEndColor(mHighColor.red, mHighColor.green, mHighColor.blue);
  mColorRange.SetStartColor(mLowColor.red, mLowColor.green, mLowColor.blue);
  GetSizeChangedEvent().AddListener(&mExtraPixelsCommand);
  mViewer.GetZoomChangedEvent().AddListener(&mExtraPixelsCommand);
  mViewer.GetChangedEvent().AddListener(&mAreaCommand);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer() {
  GetSizeChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
  mViewer.GetZoomChangedEvent().RemoveAllListener(&mExtraPixelsCommand);
  mViewer.GetChangedEvent().RemoveAllListener(&mAreaCommand);
}

void CGUISurfaceColorMapDrawer::SetLowColor(Graphics::CRGBColor color) {
  if (color == mLowColor) return;
  mLowColor = color;
  mColorRange.SetStartColor(color.red, color.green, color.blue);
}

void CGUISurfaceColorMapDrawer::SetHighColor(Graphics::CRGBColor color) {
  if (color == mHighColor) return;
  mHighColor = color;
  mColorRange.SetEndColor(color.red, color.green, color.blue);
}

void CGUISurfaceColorMapDrawer::SetSampleRate(float rate) {
  // NaN never equals itself, so a repeated NaN needs its own test to count as unchanged.
  if (rate == mSampleRate || (std::isnan(rate) && std::isnan(mSampleRate))) return;
  mSampleRate = rate;
}

void CGUISurfaceColorMapDrawer::SetVertical(int vertical) {
  if (vertical == mVertical) return;
  mVertical = vertical;
  NotifyRedraw();
}

double CGUISurfaceColorMapDrawer::GetXExtraPixels() const {
  return (mViewer.GetXConfig().GetZoom() - 1.0) * GetSize().width;
}

double CGUISurfaceColorMapDrawer::GetYExtraPixels() const {
  return (mViewer.GetYConfig().GetZoom() - 1.0) * GetSize().height;
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* /*region*/) {
  const Core::C2DSize size = GetSize();
  const bool vertical = mVertical == 1;
  // Each side gets the cells of the surface axis it shows: the x axis runs along the width, or up the height
  // when vertical.
  auto cells = [&](const Controls::CParamViewerConfig& axis, int pixels) {
    const double steps = axis.GetVisibleStepsCount();
    return steps != -1 ? CColorMapCells::CellsForSteps(steps) : CColorMapCells::CellsForRate(pixels, mSampleRate);
  };
  const Controls::CParamViewerConfig& across = vertical ? mViewer.GetYConfig() : mViewer.GetXConfig();
  const Controls::CParamViewerConfig& upward = vertical ? mViewer.GetXConfig() : mViewer.GetYConfig();
  int nx = cells(across, size.width);
  int ny = cells(upward, size.height);
  const double total = static_cast<double>(nx) * ny;
  if (total > kMaxCells) {
    // Both sides shrink by the square root of the excess, which keeps their ratio: at four times
    // the limit each side is halved. The minimum of 2 keeps the cell steps below divisible.
    const double thinning = std::sqrt(kMaxCells / total);
    nx = std::max(2, static_cast<int>(nx * thinning));
    ny = std::max(2, static_cast<int>(ny * thinning));
  }
  mGrid = Core::C2DSize(nx, ny);
  if (!mCells.Reserve(mGrid)) return;
  // A side of one cell has no distance between cells (1 / 0), so nothing is sampled then.
  if (nx > 1 && ny > 1) {
    const double columnStep = 1.0 / (nx - 1);
    const double rowStep = 1.0 / (ny - 1);
    double s = 0.0;
    for (int j = 0; j < ny; ++j, s += rowStep) {
      double t = 0.0;
      // Bitmap rows count downwards while s grows upwards: with 5 rows, s = 0 goes to row 4, at
      // the bottom.
      const int row = ny - 1 - j;
      for (int i = 0; i < nx; ++i, t += columnStep) {
        // The viewer takes the x position first. t runs along the width and s up the height, so
        // the two swap when the x axis stands upright.
        const double z = vertical ? mViewer.GetSurfacePosition(true, s, t) : mViewer.GetSurfacePosition(true, t, s);
        mCells.SetCell(i, row, mColorRange, z);
      }
    }
  }
  mCells.DrawStretched(surface, Core::C2DRectangle(0, 0, nx, ny), Core::C2DRectangle(0, 0, size.width, size.height));
}

}  // namespace Orvel::DataModel::GUIWidgets

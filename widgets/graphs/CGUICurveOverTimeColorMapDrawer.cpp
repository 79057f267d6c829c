/*
 * Turns a curve into a scrolling picture of its history. While running, a timer tick fits the grid
 * to the size and axis, works out from the watch how many time steps are due, samples the curve
 * for the newest and interpolates those before it. The cells form a ring along the time axis with
 * the write index at its newest step, so no pixels are moved; Draw unrolls the ring onto the
 * surface.
 */
#include "widgets/graphs/CGUICurveOverTimeColorMapDrawer.h"

#include <algorithm>

#include "graphics/surface/IDrawSurface.h"

namespace Orvel::DataModel::GUIWidgets {

CGUICurveOverTimeColorMapDrawer::CGUICurveOverTimeColorMapDrawer(const Controls::ICurveViewer& viewer)
    : mViewer(viewer), mExtraPixelsListener(this, &CGUICurveOverTimeColorMapDrawer::OnExtraPixels) {
  GetSizeChangedEvent().AddListener(&mExtraPixelsListener);
  mViewer.GetZoomChangedEvent().AddListener(&mExtraPixelsListener);
  mColorRange.SetEndColor(mHighColor.red, mHighColor.green, mHighColor.blue);
  mColorRange.SetStartColor(mLowColor.red, mLowColor.green, mLowColor.blue);
  Reset();
}

CGUICurveOverTimeColorMapDrawer::~CGUICurveOverTimeColorMapDrawer() {
  GetSizeChangedEvent().RemoveAllListener(&mExtraPixelsListener);
  mViewer.GetZoomChangedEvent().RemoveAllListener(&mExtraPixelsListener);
}

void CGUICurveOverTimeColorMapDrawer::SetLowColor(Graphics::CRGBColor color) {
  if (color == mLowColor) return;
  mLowColor = color;
  mColorRange.SetStartColor(color.red, color.green, color.blue);
}

void CGUICurveOverTimeColorMapDrawer::SetHighColor(Graphics::CRGBColor color) {
  if (color == mHighColor) return;
  mHighColor = color;
  mColorRange.SetEndColor(color.red, color.green, color.blue);
}

void CGUICurveOverTimeColorMapDrawer::SetOrientation(int orientation) {
  if (orientation == mOrientation) return;
  mOrientation = orientation;
  Reset();
  NotifyRedraw();
}

void CGUICurveOverTimeColorMapDrawer::SetDuration(int milliseconds) {
  if (milliseconds == mDuration) return;
  mDuration = milliseconds;
  Reset();
  NotifyRedraw();
}

void CGUICurveOverTimeColorMapDrawer::SetPaused(bool paused) {
  if (paused == !mRunning) return;
  mRunning = !paused;
  // The watch runs on through a pause; without a reset the paused time would count as steps due
  // and be interpolated into the picture.
  if (mRunning) Reset();
}

double CGUICurveOverTimeColorMapDrawer::GetXExtraPixels() const {
  return (mViewer.GetXConfig().GetZoom() - 1.0) * GetSize().width;
}

double CGUICurveOverTimeColorMapDrawer::GetYExtraPixels() const {
  return (mViewer.GetYConfig().GetZoom() - 1.0) * GetSize().height;
}

// The watch and the accounted time restart together, since Render takes their difference as time
// not yet drawn. A write index of -1 makes Draw paint nothing until a tick renders.
void CGUICurveOverTimeColorMapDrawer::Reset() {
  mWatch.Start();
  mCells.Clear();
  std::fill(mLineSamples.begin(), mLineSamples.end(), std::pair<double, double>{0.0, 0.0});
  mSampleSlot = 0;
  mAccountedTime = 0.0;
  mWriteIndex = -1;
}

void CGUICurveOverTimeColorMapDrawer::FitGrid() {
  const Core::C2DSize size = GetSize();
  int steps = CColorMapCells::CellsForRate(IsVertical() ? size.height : size.width, mSampleRate);
  int lines = CColorMapCells::CellsForRate(IsVertical() ? size.width : size.height, mSampleRate);
  const double visibleSteps = mViewer.GetXConfig().GetVisibleStepsCount();
  // A count of -1 marks a continuous axis, which keeps the per-pixel count; a stepped axis sets
  // the lines by its steps.
  if (visibleSteps != -1.0) lines = CColorMapCells::CellsForSteps(visibleSteps);
  if (steps == 0 || lines == 0) steps = lines = 0;
  const Core::C2DSize grid = IsVertical() ? Core::C2DSize(lines, steps) : Core::C2DSize(steps, lines);
  if (grid == mGrid) return;
  mGrid = grid;
  mCells.Reset(grid);
  mLineSamples.resize(static_cast<std::size_t>(lines));
  Reset();
}

void CGUICurveOverTimeColorMapDrawer::OnTimer() {
  if (!mRunning) return;
  FitGrid();
  // WriteLine divides by lines - 1 and Render by the duration, so smaller values must not get past
  // here.
  if (mGrid.width < 2 || mGrid.height < 2 || mDuration < 1) return;
  Render();
  NotifyRedraw();
}

// Colours one time step across all lines. With sampled, the curve is read and each value stored in
// the given slot of its line's pair; otherwise the value is blended from the other slot's older
// sample towards this one. The sampled call must therefore come first in a tick.
void CGUICurveOverTimeColorMapDrawer::WriteLine(int step, int lines, int slot, double fraction, bool sampled) {
  if (!mCells.HasPixels()) return;
  const double increment = 1.0 / (lines - 1);
  double position = 0.0;
  for (int i = 0; i < lines; ++i, position += increment) {
    auto& samples = mLineSamples[static_cast<std::size_t>(i)];
    double value;
    if (sampled) {
      value = mViewer.GetYPosition(true, position);
      (slot == 0 ? samples.first : samples.second) = value;
    } else {
      const double newest = slot == 0 ? samples.first : samples.second;
      const double previous = slot == 0 ? samples.second : samples.first;
      value = previous + (newest - previous) * fraction;
    }
    const int column = IsVertical() ? i : step;
    // Rows count downwards, so the horizontal layout flips the lines: of 5 lines, position 0 lands
    // in row 4, at the bottom.
    const int row = IsVertical() ? step : lines - 1 - i;
    mCells.SetCell(column, row, mColorRange, value);
  }
}

void CGUICurveOverTimeColorMapDrawer::Render() {
  const int steps = IsVertical() ? mGrid.height : mGrid.width;
  const int lines = IsVertical() ? mGrid.width : mGrid.height;
  if (mWriteIndex < 0) mWriteIndex = 0;
  const double elapsed = mWatch.GetElapsedMilliseconds();
  // Adding 0.5 rounds to the nearest step: 130 ms of a 5000 ms span over 100 steps gives 3.1, so 3
  // steps, and 150 ms are accounted. The 20 ms drawn ahead come off the next tick's share.
  const double due = (elapsed - mAccountedTime) / mDuration * steps + 0.5;
  if (!(due >= 1.0)) return;
  // 64 bits: a stall of hours at a long duration is many steps, and their time must not wrap.
  const auto passed = static_cast<std::int64_t>(std::min(due, 9.0e15));
  mAccountedTime += static_cast<double>(static_cast<std::int64_t>(mDuration) * passed) / steps;
  // More than one turn of the ring only overwrites: one turn renders every step once.
  const int n = static_cast<int>(std::min<std::int64_t>(passed, steps));
  const int end = mWriteIndex + n;
  mSampleSlot = 1 - mSampleSlot;
  WriteLine(end % steps, lines, mSampleSlot, 1.0, true);
  const double increment = 1.0 / n;
  double fraction = increment;
  // From write index 0 with 3 steps due, step 3 was sampled above, and steps 1 and 2 are blended
  // at 1/3 and 2/3.
  for (int c = mWriteIndex + 1; c < end; ++c, fraction += increment) {
    WriteLine(c % steps, lines, mSampleSlot, fraction, false);
  }
  mWriteIndex = end % steps;
}

void CGUICurveOverTimeColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  FitGrid();
  if (mWriteIndex < 0 || !mCells.HasPixels()) return;
  const Core::C2DSize size = GetSize();
  const int newest = mWriteIndex + 1;
  if (IsVertical()) {
    const int steps = mGrid.height;
    const int h1 = static_cast<int>(newest * (static_cast<double>(size.height) / steps) + 0.5);
    mCells.DrawStretched(surface, Core::C2DRectangle(0, 0, mGrid.width, newest),
                         Core::C2DRectangle(0, size.height - h1, size.width, h1));
    if (newest < steps) {
      mCells.DrawStretched(surface, Core::C2DRectangle(0, newest, mGrid.width, steps - newest),
                           Core::C2DRectangle(0, 0, size.width, size.height - h1));
    }
  } else {
    const int steps = mGrid.width;
    // With 100 steps on 200 pixels and the write index at 24, steps 0 to 24 fill the right 50
    // pixels and the older steps 25 to 99 the left 150.
    const int w1 = static_cast<int>(newest * (static_cast<double>(size.width) / steps) + 0.5);
    mCells.DrawStretched(surface, Core::C2DRectangle(0, 0, newest, mGrid.height),
                         Core::C2DRectangle(size.width - w1, 0, w1, size.height));
    if (newest < steps) {
      mCells.DrawStretched(surface, Core::C2DRectangle(newest, 0, steps - newest, mGrid.height),
                           Core::C2DRectangle(0, 0, size.width - w1, size.height));
    }
  }
}

}  // namespace Orvel::DataModel::GUIWidgets

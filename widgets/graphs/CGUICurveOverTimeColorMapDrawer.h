#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/CPreciseCPUWatch.h"
#include "datamodel/controls/ICurveViewer.h"
#include "graphics/bitmaps/CHSVColorRange.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "widgets/graphs/CColorMapCells.h"

namespace Orvel::DataModel::GUIWidgets {

// Paints how a curve evolves: on every tick the curve is sampled along its x axis into one new line (time step) of
// a picture kept as a ring of lines in a bitmap, one pixel per grid cell; Draw shows the ring in two stretched
// parts with the newest line at the right (or bottom) edge. The whole picture spans the duration, whatever the
// tick rate: steps a late tick missed are interpolated between the two last samples of each line. GUI thread.
class CGUICurveOverTimeColorMapDrawer : public Graphics::C2DGraphicsBase {
 public:
  // Grid sides are capped so that no sample rate or steps count makes the work or the bitmap unbounded.
  static constexpr int kMaxGridSide = CColorMapCells::kMaxGridSide;

  explicit CGUICurveOverTimeColorMapDrawer(const Controls::ICurveViewer& viewer);
  ~CGUICurveOverTimeColorMapDrawer() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool IsTransparent() const override { return false; }

  // New colours apply to lines rendered afterwards.
  void SetLowColor(Graphics::CRGBColor color);
  void SetHighColor(Graphics::CRGBColor color);
  void SetAntiAlias(bool on) { mAntiAlias = on; }
  bool IsAntiAlias() const { return mAntiAlias; }
  void SetSampleRate(float rate) { mSampleRate = rate; }
  // 0 horizontal (time runs left to right), 1 vertical (top to bottom); a change clears the picture.
  void SetOrientation(int orientation);
  // The time the whole picture spans, in ms; a change clears the picture.
  void SetDuration(int milliseconds);
  // Pausing keeps the picture; resuming starts an empty one.
  void SetPaused(bool paused);
  bool IsPaused() const { return !mRunning; }
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  Core::IEventProvider& GetExtraPixelsChangedEvent() { return mExtraPixelsEvent; }

  // The tick: renders the time steps passed since the last one and asks for a redraw.
  void OnTimer();

  // The grid (columns × rows) and the ring's newest time step (-1 before the first), for tests and tools.
  Core::C2DSize GetGridSize() const { return mGrid; }
  int GetWriteIndex() const { return mWriteIndex; }

 private:
  friend struct CGUICurveOverTimeColorMapDrawerTestAccess;
  void Reset();
  void FitGrid();
  void Render();
  void WriteLine(int step, int lines, int slot, double fraction, bool sampled);
  void OnExtraPixels() { mExtraPixelsEvent.Notify(); }
  bool IsVertical() const { return mOrientation == 1; }

  const Controls::ICurveViewer& mViewer;
  Graphics::CRGBColor mLowColor{0, 0, 0};
  Graphics::CRGBColor mHighColor{255, 255, 255};
  Core::CEventProvider mExtraPixelsEvent;
  float mSampleRate = 1.0f;
  bool mAntiAlias = false;
  Core::TCommand<CGUICurveOverTimeColorMapDrawer> mExtraPixelsListener;
  Graphics::CHSVColorRange mColorRange;
  int mOrientation = 0;
  int mDuration = 5000;
  bool mRunning = true;
  System::CPreciseCPUWatch mWatch;
  double mAccountedTime = 0.0;
  int mWriteIndex = -1;
  CColorMapCells mCells;
  Core::C2DSize mGrid;
  int mSampleSlot = 0;
  std::vector<std::pair<double, double>> mLineSamples;
};

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/controls/ICurveViewer.h"
#include "graphics/bitmaps/CHSVColorRange.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "widgets/graphs/CColorMapCells.h"

namespace Orvel::DataModel::GUIWidgets {

// Paints a surface as a colour map: the surface is sampled on a grid of cells (sample rate cells per pixel on a
// continuous axis, one per visible step on a stepped one, at most kMaxGridSide per side and kMaxCells in all), each
// cell coloured from the low to the high colour by its z position, clamped, and the grid is stretched over the drawer
// with its first row of samples at the bottom. Vertical maps run the surface's x axis upward and its y axis to the
// right. The viewer is not owned and must outlive the drawer. GUI thread.
class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase {
 public:
  static constexpr int kMaxGridSide = CColorMapCells::kMaxGridSide;
  // Surface evaluations per draw: a grid with more cells is thinned on both sides in proportion.
  static constexpr int kMaxCells = 1 << 20;

  explicit CGUISurfaceColorMapDrawer(const Controls::ISurfaceViewer& viewer);
  ~CGUISurfaceColorMapDrawer() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool IsTransparent() const override { return false; }

  // These four show at the next draw; they ask for none.
  void SetLowColor(Graphics::CRGBColor color);
  void SetHighColor(Graphics::CRGBColor color);
  void SetSampleRate(float rate);
  void SetAntiAlias(bool on) { mAntiAlias = on; }
  // 1 vertical, anything else horizontal; a change redraws.
  void SetVertical(int vertical);

  Graphics::CRGBColor GetLowColor() const { return mLowColor; }
  Graphics::CRGBColor GetHighColor() const { return mHighColor; }
  float GetSampleRate() const { return mSampleRate; }
  bool GetAntiAlias() const { return mAntiAlias; }
  bool IsAntiAlias() const { return mAntiAlias; }
  int GetVertical() const { return mVertical; }

  // (zoom - 1) × width or height: how far the zoomed map reaches beyond the drawer.
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  Core::IEventProvider& GetExtraPixelsChangedEvent() { return mExtraPixelsEvent; }

  // The grid of the last draw (columns × rows on the screen); for tests and tools.
  Core::C2DSize GetGridSize() const { return mGrid; }

 private:
  friend struct CGUISurfaceColorMapDrawerTestAccess;
  void OnExtraPixels() { mExtraPixelsEvent.Notify(); }
  void OnChanged() { NotifyRedraw(); }

  const Controls::ISurfaceViewer& mViewer;
  Graphics::CRGBColor mLowColor{0, 0, 0};
  Graphics::CRGBColor mHighColor{255, 255, 255};
  Core::CEventProvider mExtraPixelsEvent;
  float mSampleRate = 1.0f;
  bool mAntiAlias = false;
  CColorMapCells mCells;
  Core::TCommand<CGUISurfaceColorMapDrawer> mExtraPixelsCommand;
  Core::TCommand<CGUISurfaceColorMapDrawer> mAreaCommand;
  Graphics::CHSVColorRange mColorRange;
  int mVertical = 0;
  Core::C2DSize mGrid;
};

}  // namespace Orvel::DataModel::GUIWidgets

#pragma once
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/drawers/C2DGraphicsBase.h"

namespace Orvel::DataModel::GUIWidgets {

// Grid lines at the positions of two axes (not owned; they must outlive the drawer): vertical lines along x,
// horizontal lines along y, each anchored on its axis' default value, whose origin line is drawn in its own colour,
// with subdivision lines between the main lines. One draw makes at most GraphLimits::kMaxLinesPerAxis lines per
// axis. GUI thread.
class CGridGraphics : public Graphics::C2DGraphicsBase {
 public:
  CGridGraphics(const Controls::CParamViewerConfig& xConfig, const Controls::CParamViewerConfig& yConfig);
  ~CGridGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool IsTransparent() const override { return true; }

  void SetXLinesVisible(bool visible);
  void SetYLinesVisible(bool visible);
  void SetColor(const Graphics::CRGBColor& color);
  void SetPenStyle(int style);
  void SetOriginColor(const Graphics::CRGBColor& color);
  void SetOriginPenStyle(int style);
  void SetSubdivColor(const Graphics::CRGBColor& color);
  void SetSubdivPenStyle(int style);
  void SetXSubdivCount(int count);
  void SetYSubdivCount(int count);

  bool IsXLinesVisible() const { return mXLinesVisible; }
  bool IsYLinesVisible() const { return mYLinesVisible; }
  Graphics::CRGBColor GetColor() const { return mColor; }
  Graphics::CRGBColor GetOriginColor() const { return mOriginColor; }
  Graphics::CRGBColor GetSubdivColor() const { return mSubdivColor; }
  int GetXSubdivCount() const { return mXSubdivCount; }
  int GetYSubdivCount() const { return mYSubdivCount; }

  // (zoom - 1) × width or height: how far the zoomed grid reaches beyond the drawer.
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  Core::IEventProvider& GetExtraPixelsChangedEvent() { return mExtraPixelsEvent; }

 private:
  void DrawVerticalLines(Graphics::IDrawSurface& surface, int width, int height);
  void DrawHorizontalLines(Graphics::IDrawSurface& surface, int width, int height);
  void UsePen(Graphics::IDrawSurface& surface, const Graphics::CRGBColor& color, int style) const;
  void OnExtraPixels() { mExtraPixelsEvent.Notify(); }
  void OnChanged() { NotifyRedraw(); }

  const Controls::CParamViewerConfig& mXConfig;
  const Controls::CParamViewerConfig& mYConfig;
  bool mXLinesVisible = true;
  bool mYLinesVisible = true;
  Graphics::CRGBColor mColor;
  int mPenStyle = 0;
  Graphics::CRGBColor mOriginColor;
  int mOriginPenStyle = 0;
  Graphics::CRGBColor mSubdivColor;
  int mSubdivPenStyle = 0;
  Core::CEventProvider mExtraPixelsEvent;
  int mXSubdivCount = 0;
  int mYSubdivCount = 0;
  Core::TCommand<CGridGraphics> mExtraPixelsCommand;
  Core::TCommand<CGridGraphics> mAreaCommand;
};

}  // namespace Orvel::DataModel::GUIWidgets

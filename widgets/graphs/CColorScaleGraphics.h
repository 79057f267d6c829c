#pragma once
#include <memory>

#include "core/commands/TCommand.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/CHSVColorRange.h"
#include "graphics/drawers/C2DGraphicsBase.h"

namespace Orvel::DataModel::GUIWidgets {

// The legend of a colour map: a strip along an axis (not owned; it must outlive the drawer) showing at each
// position the colour of its value's linear fraction of the parameter's range, from the low colour to the high
// one (interpolated in HSV). The samples go into a one-pixel strip bitmap stretched over the drawer; a draw takes
// at most GraphLimits::kMaxScaleSamples samples and the strip never grows beyond that length. GUI thread.
class CColorScaleGraphics : public Graphics::C2DGraphicsBase {
 public:
  explicit CColorScaleGraphics(const Controls::CParamViewerConfig& axis);
  ~CColorScaleGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool IsTransparent() const override { return false; }

  void SetLowColor(const Graphics::CRGBColor& color);
  void SetHighColor(const Graphics::CRGBColor& color);
  // 0: left to right; 1: bottom to top.
  void SetVertical(int vertical);
  int GetVertical() const { return mVertical; }
  const Graphics::CHSVColorRange& GetColorRange() const { return mColorRange; }

  // The strip's length in pixels (0 before the first draw with samples).
  int GetStripLength() const;

 private:
  friend struct CColorScaleGraphicsTestAccess;
  void OnChanged() { NotifyRedraw(); }

  Core::TCommand<CColorScaleGraphics> mAreaCommand;
  int mVertical = 0;
  const Controls::CParamViewerConfig& mAxis;
  Graphics::CHSVColorRange mColorRange;
  std::unique_ptr<Graphics::CDIBBitmap> mBitmap;
};

}  // namespace Orvel::DataModel::GUIWidgets

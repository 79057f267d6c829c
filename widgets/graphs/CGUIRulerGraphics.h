#pragma once
#include "core/commands/TCommand.h"
#include "datamodel/controls/CParamTextViewer.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/objects/CCaptureParam.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "graphics/fonts/IFont.h"
#include "graphics/text/CTextDrawer.h"

namespace Orvel::DataModel::GUIWidgets {

// Writes the values of an axis (not owned; it must outlive the drawer) as text labels at its positions, anchored
// on the axis' default value like the grid, so that labels stand beside the grid lines. Labels are formatted
// through a private parameter that copies the axis' description, so they read like any parameter text. One draw
// makes at most GraphLimits::kMaxLabels labels. GUI thread.
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase {
 public:
  enum { kHorizontal = 0, kVertical = 1 };

  explicit CGUIRulerGraphics(const Controls::CParamViewerConfig& axis);
  ~CGUIRulerGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool IsTransparent() const override { return true; }

  void SetOrientation(int orientation);
  int GetOrientation() const { return mOrientation; }
  // Pixels kept free at both ends of the axis.
  void SetMargin(int margin);
  int GetMargin() const { return mMargin; }
  // Labels centred on their position (true), or starting there (false).
  void SetCenteredText(bool centered);
  bool IsCenteredText() const { return mCentered; }
  void SetTextColor(const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetTextColor() const { return mTextDrawer.GetTextColor(); }
  void SetFont(const Graphics::IFont& font);
  // Keeps the width and takes the height of the current label's text, when it has one.
  void FitHeightToText();

  // The labels' formatting, for the builders to configure.
  Controls::CParamTextViewer& GetTextViewer() { return mTextViewer; }

 private:
  void OnChanged() { NotifyRedraw(); }

  int mOrientation = kHorizontal;
  const Controls::CParamViewerConfig& mAxis;
  Objects::CCaptureParam mLabel;
  int mMargin = 0;
  bool mCentered = true;
  Controls::CParamTextViewer mTextViewer;
  Graphics::CTextDrawer mTextDrawer;
  Core::TCommand<CGUIRulerGraphics> mAreaCommand;
};

}  // namespace Orvel::DataModel::GUIWidgets

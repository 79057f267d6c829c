#pragma once
// The image meter's look: a film strip for the enabled meter and one for the disabled meter, the frame chosen
// from the viewer's position as the knob chooses its own. GUI thread only.
#include "core/commands/TCommand.h"
#include "datamodel/controls/IParamViewer.h"
#include "graphics/drawers/ImageDrawers.h"
#include "widgets/CInactiveWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIImageParamMeterGraphics : public Graphics::C2DGraphicsBase {
 public:
  // Neither is owned; both must outlive the drawer.
  CGUIImageParamMeterGraphics(Controls::IParamViewer* viewer, const InactiveWidget::IConstStateValue* state);
  ~CGUIImageParamMeterGraphics() override;
  CGUIImageParamMeterGraphics(const CGUIImageParamMeterGraphics&) = delete;
  CGUIImageParamMeterGraphics& operator=(const CGUIImageParamMeterGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override;
  // The film strip's size and then the drawer's, each only when it differs.
  void SetSize(const Core::C2DSize& size) override;

  // Frames per strip; the viewer gets as many positions. A count below 1 acts as 1.
  void SetImagesCount(int count);
  int GetImagesCount() const { return mImagesCount; }
  // Frames stacked top to bottom (true) or left to right.
  void SetImageOrientation(bool vertical);
  void SetVerticalFrames(bool vertical) { SetImageOrientation(vertical); }
  // The strip of a state (0 disabled, 1 enabled); other states are ignored.
  void SetImage(int state, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
  void SetAlphaImage(int state, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask, int alpha);
  // Takes the size of one frame of the largest strip.
  void UpdateSize();

  void UpdateFrame();
  const Graphics::CMultiFilmStripDrawer& GetFilmStrip() const { return mFilmStrip; }

 private:
  void OnFilmStripArea(const Core::C2DRectangle& area);
  void RedrawState(int state);

  Controls::IParamViewer* mViewer;
  const InactiveWidget::IConstStateValue* mState;
  Graphics::CMultiFilmStripDrawer mFilmStrip;
  int mImagesCount = 2;
  Core::TCommand<CGUIImageParamMeterGraphics> mUpdateCommand{this, &CGUIImageParamMeterGraphics::UpdateFrame};
  Core::TArgCommand<CGUIImageParamMeterGraphics, const Core::C2DRectangle&> mAreaForwarder{
      this, &CGUIImageParamMeterGraphics::OnFilmStripArea};
};

}  // namespace Orvel::DataModel::GUIWidgets

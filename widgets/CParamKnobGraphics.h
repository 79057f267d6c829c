#pragma once
// The knob's look: one film strip per widget state, the frame chosen from the control's position
// (the nearest of the strip's frames). Also the drawer of the image parameter button. GUI thread only.
#include "core/commands/TCommand.h"
#include "datamodel/controls/IParamViewer.h"
#include "graphics/drawers/ImageDrawers.h"
#include "graphics/drawers/PushableWidgetStateValue.h"

namespace Orvel::DataModel::GUIWidgets {

// The frame of a strip of imagesCount frames that shows the position: the nearest one, halves rounded up. A
// position that is not a number shows the first frame; one outside [0, 1] the nearest end's.
int FilmStripFrame(int imagesCount, double position);

class CParamKnobGraphics : public Graphics::C2DGraphicsBase {
 public:
  // Neither is owned; both must outlive the drawer.
  CParamKnobGraphics(Controls::IParamControl* control, const PushableWidget::IConstStateValue* state);
  ~CParamKnobGraphics() override;
  CParamKnobGraphics(const CParamKnobGraphics&) = delete;
  CParamKnobGraphics& operator=(const CParamKnobGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override;
  // The film strip's size and then the drawer's, each only when it differs.
  void SetSize(const Core::C2DSize& size) override;

  // Frames per strip; the control gets as many positions. A count below 1 acts as 1.
  void SetImagesCount(int count);
  int GetImagesCount() const { return mImagesCount; }
  // Frames stacked top to bottom (true) or left to right.
  void SetImageOrientation(bool vertical);
  // The strip shown in the state; states outside the catalog are ignored.
  void SetImage(int state, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
  void SetAlphaImage(int state, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask, int alpha);
  // Takes the size of one frame of the largest strip.
  void UpdateSize();

  void UpdateFrame();
  const Graphics::CMultiFilmStripDrawer& GetFilmStrip() const { return mFilmStrip; }

 private:
  void OnFilmStripArea(const Core::C2DRectangle& area);
  void RedrawState(int state);

  Controls::IParamControl* mControl;
  const PushableWidget::IConstStateValue* mState;
  Graphics::CMultiFilmStripDrawer mFilmStrip;
  Core::TCommand<CParamKnobGraphics> mUpdateCommand{this, &CParamKnobGraphics::UpdateFrame};
  Core::TArgCommand<CParamKnobGraphics, const Core::C2DRectangle&> mAreaForwarder{this,
                                                                                  &CParamKnobGraphics::OnFilmStripArea};
  int mImagesCount = 2;
};

}  // namespace Orvel::DataModel::GUIWidgets

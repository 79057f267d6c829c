/*
 * Turns the viewer's position into a frame number and the widget's state into a choice of strip,
 * and leaves the drawing to the film strip. Both inputs run UpdateFrame through one shared
 * command, attached from constructor to destructor, so a change of either refreshes both. Area
 * notices from the strip are passed on as the drawer's own.
 */
#include "widgets/CGUIImageParamMeterGraphics.h"

#include "widgets/CParamKnobGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(Controls::IParamViewer* viewer,
                                                         const InactiveWidget::IConstStateValue* state)
    : mViewer(viewer), mState(state) {
  // The catalog gets one slot per state before UpdateFrame selects a slot by the state's value.
  mFilmStrip.GetCatalog().SetImagesCount(InactiveWidget::kStatesCount);
  mFilmStrip.SetFramesCount(mImagesCount);
  mViewer->GetPositionChangedEvent().AddListener(&mUpdateCommand);
  mState->GetValueChangedEvent().AddListener(&mUpdateCommand);
  mFilmStrip.GetAreaChangedEvent().Subscribe(&mAreaForwarder);
  UpdateFrame();
}

CGUIImageParamMeterGraphics::~CGUIImageParamMeterGraphics() {
  // The command and the forwarder are members of this drawer, while the viewer and the state
  // outlive it; left attached, they would call into a destroyed object.
  mViewer->GetPositionChangedEvent().RemoveAllListener(&mUpdateCommand);
  mState->GetValueChangedEvent().RemoveAllListener(&mUpdateCommand);
  mFilmStrip.GetAreaChangedEvent().Unsubscribe(&mAreaForwarder);
}

void CGUIImageParamMeterGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  mFilmStrip.Draw(surface, region);
}

bool CGUIImageParamMeterGraphics::HitTest(const Core::C2DPoint& point) {
  return mFilmStrip.HitTest(point);
}

bool CGUIImageParamMeterGraphics::IsTransparent() const {
  return mFilmStrip.IsTransparent();
}

void CGUIImageParamMeterGraphics::SetSize(const Core::C2DSize& size) {
  if (mFilmStrip.GetSize() != size) mFilmStrip.SetSize(size);
  // The qualified call reaches the base class; an unqualified one would come back to this override
  // without end.
  if (GetSize() != size) C2DGraphicsBase::SetSize(size);
}

void CGUIImageParamMeterGraphics::SetImagesCount(int count) {
  // No strip has fewer than one frame; the frame arithmetic divides by the count.
  if (count < 1) count = 1;
  // The count is stored before the viewer gets its new step count, so an UpdateFrame set off by
  // that call already works with the new number of frames.
  mImagesCount = count;
  mFilmStrip.SetFramesCount(count);
  mFilmStrip.GetCatalog().SetImagesCount(InactiveWidget::kStatesCount);
  mViewer->SetStepsCount(count);
  UpdateFrame();
}

void CGUIImageParamMeterGraphics::SetImageOrientation(bool vertical) {
  if (vertical == mFilmStrip.IsVertical()) return;
  mFilmStrip.SetVertical(vertical);
  NotifyRedraw();
}

void CGUIImageParamMeterGraphics::SetImage(int state, const Graphics::ISharedImage* image,
                                           const Graphics::ISharedBitmap* mask) {
  mFilmStrip.GetCatalog().SetImage(state, image, mask);
  RedrawState(state);
}

void CGUIImageParamMeterGraphics::SetAlphaImage(int state, const Graphics::ISharedImage* image,
                                                const Graphics::ISharedBitmap* mask, int alpha) {
  mFilmStrip.GetCatalog().SetAlphaImage(state, image, mask, alpha);
  RedrawState(state);
}

void CGUIImageParamMeterGraphics::RedrawState(int state) {
  // Only the strip on show needs a repaint: a new image for state 0 changes nothing visible while
  // index 1 is selected.
  if (state == mFilmStrip.GetImageIndex()) NotifyRedraw();
}

void CGUIImageParamMeterGraphics::UpdateSize() {
  mFilmStrip.UpdateSize();
  // The strip already has its size here, so this call only brings the drawer's own size in line
  // with it.
  SetSize(mFilmStrip.GetSize());
}

void CGUIImageParamMeterGraphics::UpdateFrame() {
  mFilmStrip.SetFrame(FilmStripFrame(mImagesCount, mViewer->GetPosition()));
  // The state's value serves directly as the catalog index, so strips must be stored under the
  // same numbers.
  mFilmStrip.SetImageIndex(mState->GetValue());
}

void CGUIImageParamMeterGraphics::OnFilmStripArea(const Core::C2DRectangle& area) {
  GetAreaChangedEvent().Notify(area);
}

}  // namespace Orvel::DataModel::GUIWidgets

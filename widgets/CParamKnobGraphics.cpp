/*
 * Shows a parameter as one frame of a film strip, with a strip for each widget state. A change of
 * position or state runs UpdateFrame, which picks the frame and the strip in mFilmStrip; drawing,
 * hit testing and transparency are left to that object, and the areas it reports as changed are
 * passed on as this drawer's own. SetImage does not itself call UpdateSize, which takes the size
 * from the strips.
 */
#include "widgets/CParamKnobGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamControl* control, const PushableWidget::IConstStateValue* state)
    : mControl(control), mState(state) {
  mFilmStrip.GetCatalog().SetImagesCount(PushableWidget::kStatesCount);
  mFilmStrip.SetFramesCount(mImagesCount);
  // A state the skin gave no strip is drawn blank but still hit where the normal strip is: a control must not
  // turn unclickable under the pointer.
  mFilmStrip.SetHitFallback(PushableWidget::kStateNormal);
  mControl->GetPositionChangedEvent().AddListener(&mUpdateCommand);
  mState->GetValueChangedEvent().AddListener(&mUpdateCommand);
  mFilmStrip.GetAreaChangedEvent().Subscribe(&mAreaForwarder);
  UpdateFrame();
}

CParamKnobGraphics::~CParamKnobGraphics() {
  // The control and the state outlive this drawer, so they must not keep pointers to its member
  // commands.
  mControl->GetPositionChangedEvent().RemoveAllListener(&mUpdateCommand);
  mState->GetValueChangedEvent().RemoveAllListener(&mUpdateCommand);
  mFilmStrip.GetAreaChangedEvent().Unsubscribe(&mAreaForwarder);
}

void CParamKnobGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  mFilmStrip.Draw(surface, region);
}

bool CParamKnobGraphics::HitTest(const Core::C2DPoint& point) {
  return mFilmStrip.HitTest(point);
}

bool CParamKnobGraphics::IsTransparent() const {
  return mFilmStrip.IsTransparent();
}

void CParamKnobGraphics::SetSize(const Core::C2DSize& size) {
  // The two sizes are compared separately because the strip may already have the new one, as after
  // UpdateSize, while the drawer does not.
  if (mFilmStrip.GetSize() != size) mFilmStrip.SetSize(size);
  if (GetSize() != size) C2DGraphicsBase::SetSize(size);
}

void CParamKnobGraphics::SetImagesCount(int count) {
  // No strip has fewer than one frame; the frame arithmetic divides by the count.
  if (count < 1) count = 1;
  mImagesCount = count;
  mFilmStrip.SetFramesCount(count);
  mFilmStrip.GetCatalog().SetImagesCount(PushableWidget::kStatesCount);
  mControl->SetStepsCount(count);
  // The frame index depends on the count: at position 1.0, going from 2 frames to 64 moves it from
  // 1 to 63.
  UpdateFrame();
}

void CParamKnobGraphics::SetImageOrientation(bool vertical) {
  if (vertical == mFilmStrip.IsVertical()) return;
  mFilmStrip.SetVertical(vertical);
  NotifyRedraw();
}

void CParamKnobGraphics::SetImage(int state, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask) {
  mFilmStrip.GetCatalog().SetImage(state, image, mask);
  RedrawState(state);
}

void CParamKnobGraphics::SetAlphaImage(int state, const Graphics::ISharedImage* image,
                                       const Graphics::ISharedBitmap* mask, int alpha) {
  mFilmStrip.GetCatalog().SetAlphaImage(state, image, mask, alpha);
  RedrawState(state);
}

void CParamKnobGraphics::RedrawState(int state) {
  // A strip whose state is not showing changes nothing on screen, so it asks for no redraw.
  if (state == mFilmStrip.GetImageIndex()) NotifyRedraw();
}

void CParamKnobGraphics::UpdateSize() {
  // The strip works out its size first; SetSize then finds it up to date and has only the drawer
  // left to change.
  mFilmStrip.UpdateSize();
  SetSize(mFilmStrip.GetSize());
}

int FilmStripFrame(int imagesCount, double position) {
  // Nothing outside [0, 1] reaches the cast.
  if (!(position >= 0.0)) position = 0.0;
  if (position > 1.0) position = 1.0;
  // The last index is the count less one, and the added half makes the cast round to the nearest:
  // with 64 frames, 0.5 gives 31.5 + 0.5 = 32, and 1.0 gives 63.5, cut to 63.
  return static_cast<int>((imagesCount - 1) * position + 0.5);
}

void CParamKnobGraphics::UpdateFrame() {
  mFilmStrip.SetFrame(FilmStripFrame(mImagesCount, mControl->GetPosition()));
  mFilmStrip.SetImageIndex(mState->GetValue());
}

void CParamKnobGraphics::OnFilmStripArea(const Core::C2DRectangle& area) {
  GetAreaChangedEvent().Notify(area);
}

}  // namespace Orvel::DataModel::GUIWidgets

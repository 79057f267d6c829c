#include "graphics/drawers/CPushableImageWidgetGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(const PushableWidget::IConstStateValue& state)
    : mState(state) {
  mImages.GetCatalog().SetImagesCount(PushableWidget::kStatesCount);
  // A state the skin gave no picture is drawn blank but still hit where the normal picture is: a button must
  // not turn unclickable under the pointer.
  mImages.SetHitFallback(PushableWidget::kStateNormal);
  mState.GetValueChangedEvent().AddListener(&mStateListener);
  mImages.GetAreaChangedEvent().Subscribe(&mImagesListener);
  mImages.SetImageIndex(mState.GetValue());
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics() {
  mState.GetValueChangedEvent().RemoveAllListener(&mStateListener);
  mImages.GetAreaChangedEvent().Unsubscribe(&mImagesListener);
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  mImages.Draw(surface, region);
}

bool CPushableImageWidgetGraphics::HitTest(const Core::C2DPoint& point) {
  return mImages.HitTest(point);
}

bool CPushableImageWidgetGraphics::IsTransparent() const {
  return mImages.IsTransparent();
}

void CPushableImageWidgetGraphics::UpdateSize() {
  mImages.UpdateSize();
  SetSize(mImages.GetSize());
}

void CPushableImageWidgetGraphics::OnStateChanged() {
  mImages.SetImageIndex(mState.GetValue());
}

void CPushableImageWidgetGraphics::OnImagesChanged(const Core::C2DRectangle& area) {
  GetAreaChangedEvent().Notify(area);
}

}  // namespace Orvel::DataModel::GUIWidgets

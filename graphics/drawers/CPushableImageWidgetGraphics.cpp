#include "graphics/drawers/CPushableImageWidgetGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(const PushableWidget::IConstStateValue& state)
    : mState(state) {
  mImages.GetCatalog().SetImagesCount(PushableWidget::kStatesCount);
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

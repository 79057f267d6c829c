#pragma once
// The look of a push button or switch: one image per widget state (0..4), following the state.
#include "core/commands/TCommand.h"
#include "graphics/drawers/ImageDrawers.h"
#include "graphics/drawers/PushableWidgetStateValue.h"

namespace Orvel::DataModel::GUIWidgets {

class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase {
 public:
  // The state must outlive the drawer.
  explicit CPushableImageWidgetGraphics(const PushableWidget::IConstStateValue& state);
  ~CPushableImageWidgetGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override;

  // Entries 0..4, one per state value.
  Graphics::CDynamicImageCatalog& GetCatalog() { return mImages.GetCatalog(); }
  int GetImageIndex() const { return mImages.GetImageIndex(); }
  // The embedded drawer's size, taken over.
  void UpdateSize();

 private:
  void OnStateChanged();
  void OnImagesChanged(const Core::C2DRectangle& area);

  const PushableWidget::IConstStateValue& mState;
  Graphics::CMultiImageDrawer mImages;
  Core::TCommand<CPushableImageWidgetGraphics> mStateListener{this, &CPushableImageWidgetGraphics::OnStateChanged};
  Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> mImagesListener{
      this, &CPushableImageWidgetGraphics::OnImagesChanged};
};

}  // namespace Orvel::DataModel::GUIWidgets

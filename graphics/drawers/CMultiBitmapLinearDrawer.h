#pragma once
// A meter or slider bar painted from two full-size images of the drawer's size: the first catalog
// holds the empty look, the second the full look, both at the image index. The fill grows from
// the bottom (vertical) or from the left (horizontal), between the two margins.
#include "graphics/drawers/ImageDrawers.h"

namespace Orvel::DataModel::GUIWidgets {

class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase {
 public:
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override;

  Graphics::CDynamicImageCatalog& GetFirstCatalog() { return mEmpty; }
  Graphics::CDynamicImageCatalog& GetSecondCatalog() { return mFull; }
  // 0 shows the empty look everywhere, 1 the full look; a NaN is ignored.
  void SetPosition(float position);
  float GetPosition() const { return mPosition; }
  // The part (drawer coordinates) that looks different at one position than at the other, for the same images,
  // reversal and margins: the band between the two fill edges, or the whole drawer when a margin changes look;
  // nothing when the shown entry is empty in both catalogs.
  Core::C2DRectangle GetChangedPart(float from, float to) const;
  void SetImageIndex(int index);
  int GetImageIndex() const { return mIndex; }
  // The entry hit-tested while the shown one is empty in both catalogs (-1: none); drawing is not affected.
  void SetHitFallback(int index) { mHitFallback = index; }
  void SetReverse(bool reverse);
  bool IsReverse() const { return mReverse; }
  void SetHorizontal(bool horizontal);
  bool IsHorizontal() const { return mHorizontal; }
  // Pixels at the minimum end (left or bottom).
  void SetMarginBefore(int margin);
  int GetMarginBefore() const { return mMarginBefore; }
  // Pixels at the maximum end (right or top).
  void SetMarginAfter(int margin);
  int GetMarginAfter() const { return mMarginAfter; }
  // The largest image size over both catalogs.
  void UpdateSize();

 private:
  template <class T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    NotifyRedraw();
  }

  Graphics::CDynamicImageCatalog mEmpty;
  Graphics::CDynamicImageCatalog mFull;
  float mPosition = 0.0f;
  int mIndex = 0;
  int mHitFallback = -1;
  bool mReverse = false;
  bool mHorizontal = false;
  int mMarginBefore = 0;
  int mMarginAfter = 0;
};

}  // namespace Orvel::DataModel::GUIWidgets

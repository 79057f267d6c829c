#pragma once
// The look of linear sliders and meters: a track painted from an empty and a filled image (filled from the
// minimum end up to the parameter's position, between two unscaled margins) with a thumb image whose centre
// follows the fill's edge. The drawer follows its viewer's position and reversal and a widget state that picks
// the images. GUI thread only.
#include <type_traits>
#include <utility>

#include "core/commands/TCommand.h"
#include "datamodel/controls/IParamViewer.h"
#include "graphics/drawers/CMultiBitmapLinearDrawer.h"
#include "graphics/drawers/ImageDrawers.h"
#include "widgets/LinearMeterLayout.h"

namespace Orvel::DataModel::GUIWidgets {

// Everything but the widget state: geometry, drawing and the position.
class CLinearMeterGraphicsBase : public Graphics::C2DGraphicsBase {
 public:
  // The viewer is not owned and must outlive the drawer; imagesCount entries per catalog.
  CLinearMeterGraphicsBase(const Controls::IParamViewer* viewer, int imagesCount);
  ~CLinearMeterGraphicsBase() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  // The track's images (masks) or the thumb's.
  bool HitTest(const Core::C2DPoint& point) override;
  // Also when the widget is larger than the track: the space beside it is not painted.
  bool IsTransparent() const override;
  // The track keeps its thickness and takes the length that leaves room for the thumb at both ends.
  void SetSize(const Core::C2DSize& size) override;

  // -1 in a coordinate: the middle of the track or of the thumb. Set before sizing.
  void SetTrackCenter(const Core::C2DPoint& center) { mTrackCenter = center; }
  Core::C2DPoint GetTrackCenter() const { return mTrackCenter; }
  void SetThumbCenter(const Core::C2DPoint& center) { mThumbCenter = center; }
  Core::C2DPoint GetThumbCenter() const { return mThumbCenter; }

  // The first catalog holds the empty look, the second the filled one.
  CMultiBitmapLinearDrawer& GetTrack() { return mTrack; }
  const CMultiBitmapLinearDrawer& GetTrack() const { return mTrack; }
  Graphics::CMultiImageDrawer& GetThumb() { return mThumb; }
  const Graphics::CMultiImageDrawer& GetThumb() const { return mThumb; }

  // The layout as it stands: track size, thumb size (its largest image), centres, margins, direction.
  CLinearMeterLayout GetLayout() const;
  Core::C2DPoint GetTrackOrigin() const;
  Core::C2DPoint GetThumbPosition() const;
  Core::C2DRectangle GetTrackRect() const;
  Core::C2DRectangle GetThumbRect() const;
  // Whether the point (drawer coordinates) lies on the thumb's image.
  bool HitsThumb(const Core::C2DPoint& point);
  // Follows the viewer: the thumb moves, the fill changes; a NaN position draws as 0, infinities at the ends.
  void OnPositionChanged();

 protected:
  // The catalogs' entry shown, in the track and in the thumb.
  void SelectImage(int index);

 private:
  Core::C2DPoint mTrackCenter{-1, -1};
  Core::C2DPoint mThumbCenter{-1, -1};
  CMultiBitmapLinearDrawer mTrack;
  Graphics::CMultiImageDrawer mThumb;
  const Controls::IParamViewer* mViewer;
  Core::TCommand<CLinearMeterGraphicsBase> mPositionCommand{this, &CLinearMeterGraphicsBase::OnPositionChanged};
};

// The full size of a linear slider or meter whose track and thumb hold their images: the size the element
// builders give the widget.
Core::C2DSize ComputeLinearMeterSize(const CLinearMeterGraphicsBase& graphics);

// TStateValue: the catalogs' index type; N: entries per catalog; TWidgetState: the state followed, read with Get
// and announced by GetChangedEvent (the light widget's own state).
template <class TStateValue, int N, class TWidgetState>
class TGUISkinParamLinearMeterGraphics : public CLinearMeterGraphicsBase {
 public:
  using WidgetStateValue = std::remove_cvref_t<decltype(std::declval<TWidgetState&>().Get())>;
  static constexpr int kImagesCount = N;

  // Neither is owned; both must outlive the drawer. A final class calls OnStateChanged once built.
  TGUISkinParamLinearMeterGraphics(const Controls::IParamViewer* viewer, TWidgetState* state)
      : CLinearMeterGraphicsBase(viewer, N), mState(state) {
    mState->GetChangedEvent().AddListener(&mStateCommand);
  }
  ~TGUISkinParamLinearMeterGraphics() override { mState->GetChangedEvent().RemoveAllListener(&mStateCommand); }
  TGUISkinParamLinearMeterGraphics(const TGUISkinParamLinearMeterGraphics&) = delete;
  TGUISkinParamLinearMeterGraphics& operator=(const TGUISkinParamLinearMeterGraphics&) = delete;

  virtual TStateValue GetImageIndex(WidgetStateValue state) const = 0;
  void OnStateChanged() { SelectImage(static_cast<int>(GetImageIndex(mState->Get()))); }

 private:
  TWidgetState* mState;
  Core::TCommand<TGUISkinParamLinearMeterGraphics> mStateCommand{this,
                                                                 &TGUISkinParamLinearMeterGraphics::OnStateChanged};
};

}  // namespace Orvel::DataModel::GUIWidgets

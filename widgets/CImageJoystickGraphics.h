#pragma once
// The joystick's look: a handle image per visual state drawn with its hotspot at the x and y positions,
// kept inside two margins (y position 1 at the top). Only the handle answers hit tests. GUI thread only.
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/controls/IParamViewer.h"
#include "graphics/catalogs/CImageCatalog.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "graphics/drawers/PushableWidgetStateValue.h"

namespace Orvel::DataModel::GUIWidgets {

class CImageJoystickGraphics : public Graphics::C2DGraphicsBase {
 public:
  // None is owned; all must outlive the drawer.
  CImageJoystickGraphics(const PushableWidget::IConstStateValue* state, Controls::IParamViewer* x,
                         Controls::IParamViewer* y);
  ~CImageJoystickGraphics() override;
  CImageJoystickGraphics(const CImageJoystickGraphics&) = delete;
  CImageJoystickGraphics& operator=(const CImageJoystickGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override { return true; }

  // The handle image of a state (0 disabled, 1 normal, 2 focused, 3 mouse over, 4 pushed).
  void SetImage(int state, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
  void SetAlphaImage(int state, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask, int alpha);
  // The distance the hotspot keeps from the left and right (x) or top and bottom (y) edges.
  void SetMarginX(int margin);
  void SetMarginY(int margin);
  int GetMarginX() const { return mMarginX; }
  int GetMarginY() const { return mMarginY; }
  // The hotspot inside the handle image; -1 for half the normal image's width or height.
  Core::C2DPoint GetHandleCenter() const { return mHandleCenter; }
  Core::IEventProvider& GetMarginsChangedEvent() { return mMarginsChanged; }

  // The handle's top-left corner and rectangle as last drawn.
  Core::C2DPoint GetHandlePosition() const { return mHandlePosition; }
  Core::C2DRectangle GetHandleRectangle() const;
  // Where the handle's top-left corner belongs for the current positions and size.
  Core::C2DPoint ComputeHandlePosition() const;

 private:
  void OnPositionChanged();
  void OnStateChanged();
  int StateIndex() const;

  Core::C2DPoint mHandlePosition;
  Core::C2DPoint mHandleCenter{-1, -1};
  Graphics::CDynamicImageCatalog mImages;
  const PushableWidget::IConstStateValue* mState;
  Controls::IParamViewer* mX;
  Controls::IParamViewer* mY;
  int mMarginX = 0;
  int mMarginY = 0;
  Core::TCommand<CImageJoystickGraphics> mPositionCommand{this, &CImageJoystickGraphics::OnPositionChanged};
  Core::TCommand<CImageJoystickGraphics> mStateCommand{this, &CImageJoystickGraphics::OnStateChanged};
  Core::CEventProvider mMarginsChanged;
};

}  // namespace Orvel::DataModel::GUIWidgets
